#!/usr/bin/env python3
"""Validates the format and shape of the engine's two data texts.

Usage: python3 tools/data/check_data.py DATA_FOLDER

Checks lexicon.txt and edit_costs.tsv in DATA_FOLDER: line ends, field
syntax, order, the word-score distribution, the 200 contraction rules and
their groups, the fragment lengths and anchors and the cost format. Stops at
the first problem, naming the file, the line number and the line; exits 0
when both files pass.
"""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import contractions  # noqa: E402

# Expected sizes and the tolerance allowed around each.
WORD_LINES = (358_686, 0.03)
ZERO_SCORE = (238_011, 0.10)
SCORE_150 = (103_417, 0.10)
SCORE_250 = (51_283, 0.10)
EDIT_ROWS = (7_508, 0.10)
TOP_WORD = "the"
TOP_SCORE_RANGE = (753, 793)
RULE_COUNT = 200
MAX_SCORE = 65535

WORD_LINE = re.compile(r"([a-z']{1,47}) (0|[1-9][0-9]{0,4})")
RULE_LINE = re.compile(r"([a-z]{2,12}) => (\S(?:.*\S)?)")
COST = re.compile(r"[0-9]\.[0-9]{2}")
FRAGMENT = re.compile(r"\^?[a-z]*\$?")
LOWEST_COST, HIGHEST_COST = 0.30, 4.50


class DataError(Exception):
    def __init__(self, file, number, line, message):
        shown = "" if line is None else f": {line[:80]!r}"
        super().__init__(f"{file}:{number}: {message}{shown}")


def crlf_lines(path):
    """Yields (number, line) and insists on CR LF after every line."""
    data = path.read_bytes()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        number = data[:error.start].count(b"\n") + 1
        raise DataError(path.name, number, None, "not UTF-8") from None
    if not text:
        raise DataError(path.name, 1, None, "file is empty")
    pieces = text.split("\n")
    last = pieces.pop()
    for number, piece in enumerate(pieces, start=1):
        line = piece[:-1]
        if not piece.endswith("\r") or "\r" in line:
            raise DataError(path.name, number, line, "line end other than CR LF")
        yield number, line
    if last:
        raise DataError(path.name, len(pieces) + 1, last, "last line does not end with CR LF")


def within(value, expected, what):
    target, tolerance = expected
    low, high = target * (1 - tolerance), target * (1 + tolerance)
    if not low <= value <= high:
        return f"{what} is {value}, expected {target} within {tolerance:.0%}"
    return None


def expected_rule(typed):
    """The replacement a fixed rule must have, or None if typed is not one."""
    return contractions.fixed_rules().get(typed)


def check_lexicon(path, check_shape=True):
    name = path.name
    words = {}
    rules = []
    previous = None
    counts = {"zero": 0, "150": 0, "250": 0}
    first = None
    for number, line in crlf_lines(path):
        if " => " in line:
            match = RULE_LINE.fullmatch(line)
            if not match:
                raise DataError(name, number, line, "malformed contraction line")
            rules.append((number, line, match.group(1), match.group(2)))
            continue
        if rules:
            raise DataError(name, number, line, "word line after the contraction lines")
        match = WORD_LINE.fullmatch(line)
        if not match:
            raise DataError(name, number, line,
                            "malformed word line (word of a-z and ', 1 to 47 long, space, score)")
        word, score = match.group(1), int(match.group(2))
        if score > MAX_SCORE:
            raise DataError(name, number, line, "score above 65535")
        key = (-score, word.encode())
        if previous is not None and key <= previous:
            raise DataError(name, number, line,
                            "duplicate word" if key == previous else
                            "out of order (score descending, then byte order)")
        if word in words:
            raise DataError(name, number, line, "duplicate word")
        previous = key
        words[word] = score
        if first is None:
            first = (number, line, word, score)
        counts["zero"] += score == 0
        counts["150"] += score >= 150
        counts["250"] += score >= 250
    if first is None:
        raise DataError(name, 1, None, "no word lines")
    number, line, word, score = first
    if word != TOP_WORD or not TOP_SCORE_RANGE[0] <= score <= TOP_SCORE_RANGE[1]:
        raise DataError(name, number, line, f"first word should be '{TOP_WORD}' with a score "
                        f"in {TOP_SCORE_RANGE[0]}..{TOP_SCORE_RANGE[1]}")
    last_word_line = len(words)
    shape = (within(len(words), WORD_LINES, "number of word lines"),
             within(counts["zero"], ZERO_SCORE, "words with score 0"),
             within(counts["150"], SCORE_150, "words with score >= 150"),
             within(counts["250"], SCORE_250, "words with score >= 250"))
    for problem in shape if check_shape else ():
        if problem:
            raise DataError(name, last_word_line, None, problem)
    check_rules(name, rules, words)
    return len(words), counts, len(rules)


def check_rules(name, rules, words):
    previous = None
    name_possessives = 0
    seen_fixed = set()
    for number, line, typed, replacement in rules:
        if previous is not None and typed.encode() <= previous:
            raise DataError(name, number, line,
                            "repeated typed form" if typed.encode() == previous else
                            "contraction lines out of order (by typed form)")
        previous = typed.encode()
        if typed in words and typed not in contractions.TYPED_FORMS_KEPT_AS_WORDS:
            raise DataError(name, number, line, "typed form is also a word of the list")
        fixed = expected_rule(typed)
        if fixed is not None:
            if replacement != fixed:
                raise DataError(name, number, line, f"replacement should be {fixed!r}")
            seen_fixed.add(typed)
            continue
        # Anything else must be a name possessive: "xs => x's" with x's a word.
        if not (typed.endswith("s") and replacement == typed[:-1] + "'s"):
            raise DataError(name, number, line, "not a rule of any group")
        if replacement not in words:
            raise DataError(name, number, line, "possessive is not a word of the list")
        name_possessives += 1
    last = rules[-1][0] if rules else 0
    missing = sorted(set(contractions.fixed_rules()) - seen_fixed)
    if missing:
        raise DataError(name, last, None, "missing rules: " + ", ".join(missing))
    if name_possessives != contractions.NAME_POSSESSIVE_COUNT or len(rules) != RULE_COUNT:
        raise DataError(name, last, None,
                        f"{len(rules)} rules with {name_possessives} name possessives, expected "
                        f"{RULE_COUNT} with {contractions.NAME_POSSESSIVE_COUNT}")


def check_fragment(name, number, line, fragment, low, high, what):
    if not (low <= len(fragment) <= high and FRAGMENT.fullmatch(fragment)):
        raise DataError(name, number, line,
                        f"{what} must be {low} to {high} characters of a-z, with '^' only "
                        f"first and '$' only last")


def check_edit_costs(path, check_shape=True):
    name = path.name
    previous = None
    rows = 0
    froms = set()
    for number, line in crlf_lines(path):
        fields = line.split("\t")
        if len(fields) != 3:
            raise DataError(name, number, line, "expected three TAB-separated fields")
        frm, to, cost = fields
        check_fragment(name, number, line, frm, 1, 3, "from")
        check_fragment(name, number, line, to, 0, 3, "to")
        if frm.startswith("^") != to.startswith("^"):
            raise DataError(name, number, line, "'^' must start both fragments or neither")
        if frm.endswith("$") != to.endswith("$"):
            raise DataError(name, number, line, "'$' must end both fragments or neither")
        if frm == to:
            raise DataError(name, number, line, "rule changes nothing")
        if not COST.fullmatch(cost) or not LOWEST_COST <= float(cost) <= HIGHEST_COST:
            raise DataError(name, number, line,
                            f"cost must have two decimals and lie in {LOWEST_COST:.2f}.."
                            f"{HIGHEST_COST:.2f}")
        key = (frm.encode(), to.encode())
        if previous is not None and key <= previous:
            raise DataError(name, number, line,
                            "repeated pair" if key == previous else
                            "out of order (by from, then to)")
        previous = key
        rows += 1
        froms.add(frm)
    problem = within(rows, EDIT_ROWS, "number of rows")
    if problem and check_shape:
        raise DataError(name, rows, None, problem)
    return rows, len(froms)


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    folder = Path(argv[0])
    try:
        words, counts, rules = check_lexicon(folder / "lexicon.txt")
        rows, froms = check_edit_costs(folder / "edit_costs.tsv")
    except DataError as error:
        print(f"check_data: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"check_data: {error}", file=sys.stderr)
        return 1
    print(f"check_data: lexicon.txt {words} words (score 0: {counts['zero']}, >=150: "
          f"{counts['150']}, >=250: {counts['250']}), {rules} rules; edit_costs.tsv {rows} rows, "
          f"{froms} distinct from")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
