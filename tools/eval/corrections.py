"""What the evaluation scripts share: reading the sets and the judgements,
running pellix-fix over words or a text, and pairing each changed word with
what it became."""

import difflib
import subprocess

def read_pairs(path):
    pairs = []
    for line in path.read_text(encoding="utf-8").splitlines():
        typed, sep, intended = line.partition("\t")
        if sep:
            pairs.append((typed, intended))
    return pairs


def read_words(path):
    return [w for w in path.read_text(encoding="utf-8").splitlines() if w]


def run_lines(command, words):
    """Feeds the words one a line and returns the output lines (one per
    input line)."""
    result = subprocess.run(command, input="".join(w + "\n" for w in words), capture_output=True,
                            text=True, encoding="utf-8", errors="replace", check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {result.returncode}: "
                           f"{result.stderr.strip()[:400]}")
    lines = result.stdout.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != len(words):
        raise RuntimeError(f"{' '.join(command)} printed {len(lines)} lines for {len(words)} words")
    return lines


def engine_fixer(binary, raw, options=()):
    """options: more of pellix-fix's options (--languages fr)."""
    def fix(words, layout):
        command = [binary] if raw else [binary, "--words", "--layout", layout, *options]
        return run_lines(command, words)

    return fix


def text_changes(binary, path, layout, options=()):
    """Runs the text through the corrector and pairs each changed word of the
    input with what became of it. Returns the number of words (white-space
    separated tokens with a letter) and the list of (line number, typed,
    output)."""
    result = subprocess.run([binary, "--layout", layout, *options, str(path)], capture_output=True,
                            text=True, encoding="utf-8", errors="replace", check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{binary} exited with {result.returncode}: "
                           f"{result.stderr.strip()[:400]}")
    typed_lines = path.read_text(encoding="utf-8").split("\n")
    output_lines = result.stdout.split("\n")
    if len(typed_lines) != len(output_lines):
        raise RuntimeError(f"{binary} printed {len(output_lines)} lines for "
                           f"{len(typed_lines)}")
    words = 0
    changes = []
    for number, (typed, output) in enumerate(zip(typed_lines, output_lines), 1):
        before, after = typed.split(), output.split()
        words += sum(1 for token in before if any(c.isalpha() for c in token))
        if typed == output:
            continue
        if len(before) == len(after):
            pairs = zip(before, after)
        else:  # a word became two (alot, a lot)
            matcher = difflib.SequenceMatcher(a=before, b=after, autojunk=False)
            pairs = [pair for op, i1, i2, j1, j2 in matcher.get_opcodes() if op != "equal"
                     for pair in word_pairs(before[i1:i2], after[j1:j2])]
        changes += [(number, a, b) for a, b in pairs if a != b]
    return words, changes


def word_pairs(before, after):
    """Pairs each typed token of a changed run with what it became: one
    token, or two where their letters are the typed token's (a split, or a
    rule such as alot => a lot)."""
    def letters(text):
        return "".join(c for c in text.lower() if c.isalpha())

    pairs = []
    j = 0
    for i, token in enumerate(before):
        spare = (len(after) - j) - (len(before) - i)
        if spare > 0 and j + 1 < len(after) and \
                letters(after[j] + after[j + 1]) == letters(token):
            pairs.append((token, after[j] + " " + after[j + 1]))
            j += 2
        elif j < len(after):
            pairs.append((token, after[j]))
            j += 1
    if j < len(after) and pairs:  # what is left joins the last pair
        pairs[-1] = (pairs[-1][0], " ".join([pairs[-1][1]] + after[j:]))
    return pairs


VERDICTS = ("welcome", "wrong", "unwanted")


def core(token):
    """The word of a token without the punctuation around it."""
    start, end = 0, len(token)
    while start < end and not token[start].isalpha():
        start += 1
    while end > start and not token[end - 1].isalpha():
        end -= 1
    return token[start:end]


def change_key(typed, output):
    """A change as its judgement is kept: the typed word and what it became,
    without the punctuation around them that they share."""
    a, b = core(typed), core(output)
    if a and b and typed.replace(a, "\0", 1) == output.replace(b, "\0", 1):
        return a, b
    return typed, output


def read_judgements(path):
    """typed TAB became TAB verdict, one change a line; # starts a comment."""
    judged = {}
    if not path.exists():
        return judged
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 3 or fields[2] not in VERDICTS:
            raise RuntimeError(f"{path}:{number}: expected typed TAB became TAB "
                               f"{'|'.join(VERDICTS)}")
        judged[(fields[0], fields[1])] = fields[2]
    return judged
