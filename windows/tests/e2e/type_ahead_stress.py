"""Type-ahead stress of Pellix.exe under Wine: 120 sentences with typos,
typed through the X display at 20 to 40 ms a key with no pause after a
typo, first without Pellix (the display server and the editor alone must
lose nothing), then with it. Every sentence must come out as typed with
each word either as typed or as the engine fixes it (pellix-fix over the
same text), every separator in place.

The test editor logs every character its control takes in and whether the
key carried Pellix's marker. From that log the run finds, for each
sentence, the keys of the user that arrived inside one of Pellix's
correction batches (after its first record, before its last): Windows puts
the records of one SendInput call in without other input between them, Wine
puts them in one at a time and keys from the X display can get in between.
A corrupted sentence is explained by that when replaying the log with each
such key moved behind its batch, which is the order Windows guarantees,
gives a sound sentence. Prints the fixes made, the fixes given up because
typing went on, the corrupted sentences and how many of them are explained;
exits 1 when the run without Pellix lost anything or a sentence is
corrupted without that explanation.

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
    fixes = abandoned = corrupted = explained = 0
    batches_sent = keys_inside = 0
    start_count = product.session.fix_count() or 0
    for b, lines in enumerate(batches):
        product.fresh()
        type_batch(product.session, lines)
        # The last line ends without a separator; a fixed typo after it shows
        # that every key before has been handled (its "so" starts a sentence
        # and may come out capitalised).
        product.session.type_text(" so adn ")
        e2e.wait_for(lambda: product.editor.text("normal").lower().endswith(" so and "),
                     lambda: "the batch to be handled (the control ends %r)"
                     % product.editor.text("normal")[-60:],
                     timeout=60)
        state = product.editor.state() or {}
        assert not state.get("normal_keys_full"), "the editor's key log overflowed"
        log = key_log(state.get("normal_keys", ""))
        shown = product.editor.text("normal")
        replayed = sentences(log, len(lines))
        if replayed_text(log) != shown:
            # The log does not account for the text: nothing can be explained.
            print("     batch %d: the key log gives %r, the editor shows %r"
                  % (b, replayed_text(log), shown))
            replayed = (shown[:-len(" so and ")].split("\n") + [""] * len(lines))[:len(lines)]
            log = None
        in_order = sentences(batches_whole(log), len(lines)) if log else None
        inside = keys_inside_batches(log, len(lines)) if log else [0] * len(lines)
        keys_inside += sum(inside)
        batches_sent += len(set(batch_numbers(log or [])) - {None})
        for n, line in enumerate(lines):
            expected = engine[b * 10 + n]
            made, kept, bad = compare_sentence(line, expected, replayed[n])
            fixes += made
            abandoned += kept
            if not bad:
                continue
            corrupted += 1
            cause = "other"
            if inside[n] and not compare_sentence(line, expected, in_order[n])[2]:
                cause = "a key of the user landed inside a correction batch"
                explained += 1
            print("     corrupted (%s): typed %r, engine %r, got %r%s"
                  % (cause, line, expected, replayed[n],
                     "" if cause == "other" else ", in Windows' order %r" % in_order[n]))
            if log:
                print("       arrival order: %s" % arrival_order(log, n))
    counted = (product.session.fix_count() or 0) - start_count
    product.fixes = product.session.fix_count() or 0
    print("     120 sentences: %d fixes made, %d abandoned because typing went on, "
          "%d corrupted; the fix count rose by %d (%d settling typos)"
          % (fixes, abandoned, corrupted, counted, len(batches)))
    print("     Pellix's batches seen by the editor: %d; keys of the user that arrived inside "
          "one: %d" % (batches_sent, keys_inside))
    print("     corrupted: %d, of which %d explained by a key inside a correction batch, "
          "%d unexplained" % (corrupted, explained, corrupted - explained))
    if corrupted and corrupted == explained:
        print("     every corruption left is Wine putting a key of the user between the records "
              "of one SendInput call, which Windows rules out")
    return corrupted - explained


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


def batches_whole(log):
    """The log in the order Windows gives: each user key that arrived inside
    a batch moved to right after that batch's last record."""
    numbers = batch_numbers(log)
    flags = inside_flags(log)
    ordered, held = [], []
    for i, entry in enumerate(log):
        if flags[i]:
            held.append(entry)
            continue
        ordered.append(entry)
        ends_batch = numbers[i] is not None and \
            next((n for n in numbers[i + 1:] if n is not None), None) != numbers[i]
        if ends_batch:
            ordered += held
            held = []
    return ordered + held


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
    for n in range(count - 1):
        parts[n] = parts[n][:-1] if parts[n].endswith("\r") else parts[n] + "\0"
    # What follows the last sentence is the settling typo.
    tail = parts[count - 1].lower().rfind(" so ")
    settled = tail >= 0 and parts[count - 1][tail:].lower() == " so and "
    parts[count - 1] = parts[count - 1][:tail] if settled else parts[count - 1] + "\0"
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
    e2e.skip_unless_built("Pellix.exe", "pellix-test-editor.exe", "pellix-test-probe.exe",
                          "pellix-uia-standin.dll", "pellix-fix.exe")
    with e2e.Session("stress") as session:
        product = Product(session)
        product.start()
        corrupted = type_ahead_stress(product)
        product.latency_figures()
    sys.exit(1 if corrupted else 0)


if __name__ == "__main__":
    main()
