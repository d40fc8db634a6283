"""Type-ahead stress of Pellix.exe under Wine: 120 sentences with typos,
typed through the X display at 20 to 40 ms a key with no pause after a
typo, first without Pellix (the display server and the editor alone must
lose nothing), then with it. Every sentence must come out as typed with
each word either as typed or as the engine fixes it (pellix-fix over the
same text), every separator in place. Prints the fixes made, the fixes
given up because typing went on and the corrupted sentences; exits 1 when a
sentence was corrupted.

Run from the repository after building the MinGW tree:
    python3 windows/tests/e2e/type_ahead_stress.py
"""

import os
import random
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
os.environ.setdefault("PELLIX_BIN_DIR",
                      os.path.join(here, "..", "..", "..", "build", "mingw-release", "bin"))
import e2e_harness as e2e  # noqa: E402
from product_e2e import Product  # noqa: E402


def stress_batches():
    """120 sentences with typos in 12 batches of 10 lines, each word with
    its own key delay between 20 and 40 ms."""
    rng = random.Random(17)
    batches = []
    for _ in range(12):
        lines = []
        for _ in range(10):
            words = [rng.choice(STRESS_WORDS) for _ in range(rng.randint(4, 6))]
            for i in rng.sample(range(len(words)), rng.randint(1, 2)):
                words[i] = rng.choice(STRESS_TYPOS)
            text = ""
            for i, word in enumerate(words):
                text += word + (", " if i == 1 and rng.random() < 0.3 else " ")
            lines.append(text.rstrip() + rng.choice(".?!"))
        batches.append(lines)
    return batches


def type_batch(session, lines):
    """One xdotool script for the whole batch: no pause anywhere, each
    word typed with its own key delay."""
    rng = random.Random(len(lines[0]))
    script = []
    for n, line in enumerate(lines):
        for piece in re.findall(r"[^ ]+ ?", line):
            script.append('type --delay %d "%s"' % (rng.randint(20, 40), piece))
        if n + 1 < len(lines):
            script.append("key --delay %d Return" % rng.randint(20, 40))
    subprocess.run(["xdotool", "-"], input="\n".join(script).encode(), env=session.env,
                   stdout=subprocess.DEVNULL, check=True, timeout=300)


def type_ahead_stress(product):
    batches = stress_batches()
    # First without Pellix: the display server and the editor alone.
    product.stop()
    lost = 0
    for lines in batches:
        product.fresh()
        type_batch(product.session, lines)
        expected = "\n".join(lines)
        try:
            product.editor.wait_text("normal", expected, timeout=30)
        except TimeoutError:
            lost += 1
    print("     without Pellix: %d of %d batches differ from the typed text"
          % (lost, len(batches)))
    assert lost == 0, "keys were lost without Pellix running"

    product.start()
    engine = engine_fixes(product.session, [line for lines in batches for line in lines])
    fixes = abandoned = corrupted = 0
    start_count = product.session.fix_count() or 0
    for b, lines in enumerate(batches):
        product.fresh()
        type_batch(product.session, lines)
        # The last line ends without a separator; a fixed typo after it shows
        # that every key before has been handled (its "so" starts a sentence
        # and may come out capitalised).
        product.session.type_text(" so adn ")
        e2e.wait_for(lambda: product.editor.text("normal").lower().endswith(" so and "),
                     "the batch to be handled (%r)" % product.editor.text("normal")[-60:],
                     timeout=60)
        final = product.editor.text("normal")[:-len(" so and ")].split("\n")
        for n, line in enumerate(lines):
            made, kept, bad = compare_sentence(line, engine[b * 10 + n],
                                               final[n] if n < len(final) else "")
            fixes += made
            abandoned += kept
            if bad:
                corrupted += 1
                print("     corrupted: typed %r, engine %r, got %r"
                      % (line, engine[b * 10 + n], final[n] if n < len(final) else None))
        if len(final) != len(lines):
            corrupted += 1
            print("     batch %d has %d lines instead of %d" % (b, len(final), len(lines)))
    counted = (product.session.fix_count() or 0) - start_count
    product.fixes = product.session.fix_count() or 0
    print("     120 sentences: %d fixes made, %d abandoned because typing went on, "
          "%d corrupted; the fix count rose by %d (%d settling typos)"
          % (fixes, abandoned, corrupted, counted, len(batches)))
    return corrupted


def engine_fixes(session, lines):
    """What the engine makes of each line, by pellix-fix over the same text."""
    path = os.path.join(session.work, "stress.txt")
    with open(path, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("utf-8"))
    code, out = session.run_wine([e2e.built("pellix-fix.exe"), session.windows_path(path)],
                                 timeout=120)
    assert code == 0, "pellix-fix.exe failed with %d" % code
    return out.rstrip("\n").split("\n")


TOKEN = re.compile(r"[ !,.:;?]+")


def compare_sentence(typed, engine, final):
    """(fixes made, fixes given up, corrupted) for one sentence: each word as
    typed or as the engine fixes it, every separator in place."""
    typed_words, engine_words, final_words = (TOKEN.split(t) for t in (typed, engine, final))
    same_separators = TOKEN.findall(typed) == TOKEN.findall(final)
    if not same_separators or len(final_words) != len(typed_words) or \
            len(engine_words) != len(typed_words):
        return 0, 0, True
    made = kept = 0
    for t, e, f in zip(typed_words, engine_words, final_words):
        if f == t:
            kept += t != e
        elif f.lower() == e.lower():
            # A fix judged with or without a sentence start is still the fix.
            made += 1
        else:
            return 0, 0, True
    return made, kept, False


STRESS_WORDS = ("we saw a big dog in the park and it ran away from us very fast "
                "she said that her friend would come over later to help with work").split()
STRESS_TYPOS = ["teh", "adn", "wrod", "recieve", "becuase", "jsut", "taht", "thier"]


def main():
    with e2e.Session("stress") as session:
        product = Product(session)
        product.start()
        corrupted = type_ahead_stress(product)
        product.latency_figures()
    sys.exit(1 if corrupted else 0)


if __name__ == "__main__":
    main()
