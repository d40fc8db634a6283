"""Type-ahead stress of Pellix.exe under Wine: 120 sentences with typos,
typed through the X display at 20 to 40 ms a key with no pause after a
typo, first without Pellix (the display server and the editor alone must
lose nothing), then with it. Every sentence must come out as typed with
each word either as typed or as the engine fixes it (pellix-fix over the
same text), every separator in place; one corrupted sentence fails the run.

Windows puts the records of one SendInput call in with no other input
between them; Wine puts them in one at a time, so a key from the X display
could land inside one of Pellix's correction batches. The input stand-in
(pellix-input-standin.exe, test code) gives Wine that guarantee back: it
holds other keys while a batch passes. What Pellix must get right itself,
a key that overtakes a batch before its first record, the stand-in leaves
alone.

The test editor logs every character its control takes in and whether the
key carried Pellix's marker, so a corrupted sentence is printed with the
order its keys arrived in, and a key of the user inside a batch is counted
(the stand-in should leave none). Prints the fixes made, the fixes given up
because typing went on, and the corrupted sentences.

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
    standin = start_input_standin(product)
    engine = engine_fixes(product.session, [line for lines in batches for line in lines])
    alone = word_fixes(product.session, STRESS_TYPOS)
    fixes = abandoned = corrupted = 0
    batches_sent = keys_inside = 0
    start_count = product.session.fix_count() or 0
    for b, lines in enumerate(batches):
        product.fresh()
        type_batch(product.session, lines)
        settle_batch(product, "\n".join(lines))
        state = product.editor.state() or {}
        assert not state.get("normal_keys_full"), "the editor's key log overflowed"
        log = key_log(state.get("normal_keys", ""))
        shown = product.editor.text("normal")
        replayed = sentences(log, len(lines))
        if replayed_text(log) != shown:
            # The log does not account for the text: judge the text alone.
            print("     batch %d: the key log gives %r, the editor shows %r"
                  % (b, replayed_text(log), shown))
            body = shown[:SETTLING_TAIL.search(shown.lower()).start()]
            replayed = (body.split("\n") + [""] * len(lines))[:len(lines)]
            log = None
        keys_inside += sum(keys_inside_batches(log, len(lines))) if log else 0
        batches_sent += len(set(batch_numbers(log or [])) - {None})
        for n, line in enumerate(lines):
            made, kept, bad = compare_sentence(line, engine[b * 10 + n], replayed[n], alone)
            fixes += made
            abandoned += kept
            if not bad:
                continue
            corrupted += 1
            print("     corrupted: typed %r, engine %r, got %r"
                  % (line, engine[b * 10 + n], replayed[n]))
            if log:
                print("       arrival order: %s" % arrival_order(log, n))
    counted = (product.session.fix_count() or 0) - start_count
    product.fixes = product.session.fix_count() or 0
    print("     120 sentences: %d fixes made, %d abandoned because typing went on, "
          "%d corrupted; the fix count rose by %d (%d settling typos)"
          % (fixes, abandoned, corrupted, counted, len(batches)))
    print("     Pellix's batches seen by the editor: %d; keys of the user that arrived inside "
          "one: %d" % (batches_sent, keys_inside))
    report = standin_report(standin)
    print("     input stand-in: %s" % " ".join("%s=%d" % item for item in report.items()))
    # The stand-in sees Pellix's batches before Pellix's hook does; a batch it
    # saw that never reached the editor was dropped there, overtaken by a key.
    print("     batches Pellix's hook held back, overtaken by a key of the user: %d"
          % (report["batches"] - batches_sent))
    return corrupted


# What follows the last sentence of a batch: on a line of its own, "so" and
# the settling typo, fixed at last, after any tries given up. On a line of
# its own, the words the batch left unfixed do not hold the typo's fix back.
SETTLE_WORDS = "so adn "
SETTLED_LINE = re.compile(r"(so adn \n)*so and $")
SETTLING_TAIL = re.compile(r"\n(so adn \n)*so and $")


def user_keys(editor):
    """How many of the user's keys the editor's normal control has taken in."""
    return sum(source == "u" for source, _ in key_log((editor.state() or {}).get("normal_keys", "")))


def settle_batch(product, typed):
    """The last line ends without a separator; a fixed typo after it shows
    that every key before has been handled (its "so" starts a sentence and
    may come out capitalised). On a loaded machine the editor can take the
    batch in seconds after it was typed: the typo is typed once the editor
    has every key of the batch, else Pellix would find the editor's text
    far behind the typo and give it up. Should it still be given up, another
    line settles."""
    e2e.wait_for(lambda: user_keys(product.editor) >= len(typed),
                 lambda: "the editor to take in the batch's %d keys (it has %d)"
                 % (len(typed), user_keys(product.editor)), timeout=60)
    for tries in range(1, 4):
        product.session.key("Return")
        product.session.type_text(SETTLE_WORDS)
        try:
            e2e.wait_for(lambda: SETTLING_TAIL.search(product.editor.text("normal").lower()),
                         lambda: "the batch to be handled (the control ends %r)"
                         % product.editor.text("normal")[-60:],
                         timeout=20)
            return
        except TimeoutError:
            if tries == 3 or not product.editor.text("normal").lower().endswith(
                    "\n" + SETTLE_WORDS):
                raise


def start_input_standin(product):
    """Starts the input stand-in once Pellix's hook is surely in place (a
    typo has been fixed): its own hook must be the later one, which the
    system calls first. A typo right after the click may be left alone (the
    caret and the text are read one after the other), or typed before the
    hook was in place: then another is typed."""
    for tries in range(1, 4):
        product.fresh()
        product.session.type_text("adn ")
        try:
            product.editor.wait_text("normal", "and ", timeout=10)
            break
        except TimeoutError:
            if tries == 3 or product.editor.text("normal") != "adn ":
                raise
    report = os.path.join(product.session.work, "input-standin.txt")
    product.session.start_program(e2e.built("pellix-input-standin.exe"),
                                  product.session.windows_path(report))
    e2e.wait_for(lambda: os.path.exists(report), "the input stand-in's hook")
    return report


def standin_report(path):
    """The stand-in's figures once no batch is on its way: batches it saw, key
    records it held back, the longest pause inside one batch (ms). Each
    request file it answers (by deleting it) brings a report written after
    the request was made."""
    def settled():
        request = path + ".request"
        open(request, "w").close()
        e2e.wait_for(lambda: not os.path.exists(request), "the input stand-in's report")
        with open(path) as f:
            report = {key: int(value) for key, value in
                      (item.split("=") for item in f.read().split())}
        return report if not report.pop("passing") else None
    return e2e.wait_for(settled, "the input stand-in to see no batch on its way")


# The key log: a list of (source, character), source "u" (the user), "p"
# (Pellix's marker) or "x" (a Backspace or Unicode key without the marker).
def key_log(text):
    entries = [(text[i], text[i + 1]) for i in range(0, len(text) - 1, 2)]
    # The user never types Backspace or a key outside the keymap here: a
    # Backspace or Unicode key without Pellix's marker means the marker was
    # lost on the way, and then the log cannot tell the sources apart.
    assert all(source != "x" for source, _ in entries), \
        "a Backspace or Unicode key arrived without Pellix's marker: %r" % text
    return entries


def batch_numbers(log):
    """For each entry, the number of the correction batch it belongs to (a
    run of Pellix's Backspaces followed by its characters; None for the
    user's keys)."""
    numbers, batch, typing = [], -1, True
    for source, char in log:
        if source != "p":
            numbers.append(None)
            continue
        if char == "\b" and typing:
            batch += 1
        typing = char != "\b"
        numbers.append(batch)
    return numbers


def inside_flags(log):
    """For each entry: a user key with records of the same batch before and
    after it."""
    numbers = batch_numbers(log)
    flags = [False] * len(log)
    last = None
    for i, number in enumerate(numbers):
        if number is not None:
            last = number
            continue
        following = next((n for n in numbers[i + 1:] if n is not None), None)
        flags[i] = last is not None and last == following
    return flags


def keys_inside_batches(log, count):
    """Per sentence: the user's keys of it that arrived inside a batch (the
    Return that ends a sentence counts to it)."""
    inside = [0] * count
    line = 0
    for (source, char), flag in zip(log, inside_flags(log)):
        if source == "u":
            if flag and line < count:
                inside[line] += 1
            if char == "\r":
                line += 1
    return inside


def sentences(log, count):
    """Replays the log on an empty control (the caret stays at the end) and
    gives each typed sentence as it came out: each character counts to the
    sentence of the user key it is or, for Pellix's, to the sentence of the
    character its batch started after. A sentence whose Return was erased
    keeps a NUL in its place, so it cannot pass as sound."""
    text = []  # (sentence, character)
    line = 0
    batch_line = 0
    previous = None
    for (source, char), number in zip(log, batch_numbers(log)):
        if source == "u":
            text.append((line, char))
            line += char == "\r"
            continue
        if number != previous:
            batch_line = text[-1][0] if text else line
        previous = number
        if char == "\b":
            if text:
                text.pop()
        else:
            text.append((batch_line, char))
    parts = ["" for _ in range(count + 1)]
    for n, char in text:
        parts[min(n, count)] += char
    for n in range(count):
        parts[n] = parts[n][:-1] if parts[n].endswith("\r") else parts[n] + "\0"
    # What follows the last sentence is the settling typo's lines, and only those.
    if not SETTLED_LINE.fullmatch(parts[count].replace("\r", "\n").lower()):
        parts[count - 1] += "\0"
    return parts[:count]


def arrival_order(log, sentence):
    """The keys of one sentence as the control took them in: the user's as
    typed, each of Pellix's batches in braces with "<" for a Backspace (a
    batch that a key of the user got into shows as two)."""
    out, line, previous = "", 0, None
    for (source, char), number in zip(log, batch_numbers(log)):
        if number != previous and previous is not None and line == sentence:
            out += "}"
        if number is not None and number != previous and line == sentence:
            out += "{"
        previous = number
        if line == sentence:
            out += "<" if char == "\b" else "\\n" if char == "\r" else char
        line += source == "u" and char == "\r"
    return out + ("}" if previous is not None and line == sentence else "")


def replayed_text(log):
    """The control's text the log gives."""
    text = []
    for source, char in log:
        if source == "p" and char == "\b":
            if text:
                text.pop()
        else:
            text.append(char)
    return "".join(text).replace("\r", "\n")


def engine_fixes(session, lines):
    """What the engine makes of each line, by pellix-fix over the same text."""
    path = os.path.join(session.work, "stress.txt")
    with open(path, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("utf-8"))
    code, out = session.run_wine([e2e.built("pellix-fix.exe"), session.windows_path(path)],
                                 timeout=120)
    assert code == 0, "pellix-fix.exe failed with %d" % code
    return out.rstrip("\n").split("\n")


def word_fixes(session, words):
    """What the engine makes of each word with no words before it, by
    pellix-fix --words: {typed: fix}."""
    path = os.path.join(session.work, "stress-words.txt")
    with open(path, "wb") as f:
        f.write(("\n".join(words) + "\n").encode("utf-8"))
    code, out = session.run_wine([e2e.built("pellix-fix.exe"), "--words",
                                  session.windows_path(path)], timeout=120)
    assert code == 0, "pellix-fix.exe --words failed with %d" % code
    return dict(zip(words, out.rstrip("\n").split("\n")))


TOKEN = re.compile(r"[ !,.:;?]+")


def compare_sentence(typed, engine, final, alone=None):
    """(fixes made, fixes given up, corrupted) for one sentence: each word as
    typed or as the engine fixes it, every separator in place. The engine
    weighs the words before a typo, so a word after one that typing ahead
    left unfixed may get the fix it gets with no words before it (`alone`)
    in place of the one the whole sentence gives."""
    alone = alone or {}
    typed_words, engine_words, final_words = (TOKEN.split(t) for t in (typed, engine, final))
    same_separators = TOKEN.findall(typed) == TOKEN.findall(final)
    if not same_separators or len(final_words) != len(typed_words) or \
            len(engine_words) != len(typed_words):
        return 0, 0, True
    made = kept = 0
    for t, e, f in zip(typed_words, engine_words, final_words):
        if f == t:
            kept += t != e
        elif f.lower() == e.lower() or f.lower() == alone.get(t.lower(), "").lower():
            # A fix judged with or without a sentence start is still the fix.
            made += 1
        else:
            return 0, 0, True
    return made, kept, False


STRESS_WORDS = ("we saw a big dog in the park and it ran away from us very fast "
                "she said that her friend would come over later to help with work").split()
STRESS_TYPOS = ["teh", "adn", "wrod", "recieve", "becuase", "jsut", "taht", "thier"]


def main():
    e2e.skip_unless_built("Pellix.exe", "pellix-test-editor.exe", "pellix-test-probe.exe",
                          "pellix-uia-standin.dll", "pellix-fix.exe", "pellix-input-standin.exe")
    with e2e.Session("stress") as session:
        product = Product(session)
        product.start()
        corrupted = type_ahead_stress(product)
        product.latency_figures()
    sys.exit(1 if corrupted else 0)


if __name__ == "__main__":
    main()
