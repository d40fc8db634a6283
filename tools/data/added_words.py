"""Words the dictionaries lack but clean English text uses, added to the word
list so that they are never "corrected": archaic and poetic verb forms made
from the dictionaries' common verbs, software terms, and a short hand-kept list
(loan phrases, elided forms, irregular archaic forms) in listed_words.txt.

They get their scores like every other word (most of them 0: known, never
offered)."""

from pathlib import Path

import readers

LISTED_WORDS = Path(__file__).resolve().parent / "listed_words.txt"

# Verbs whose archaic forms are made: the common ones that older text uses
# most (the word list's size leaves room for about 6,000 such forms).
ARCHAIC_BASE_SCORE = 400
CONSONANTS = set("bcdfghjklmnpqrstvwxyz")


def is_verb(word, words):
    """A dictionary word with an -ing form is taken for a verb."""
    return (word + "ing" in words or (word.endswith("e") and word[:-1] + "ing" in words)
            or doubles_final(word, "ing", words))


def doubles_final(word, ending, words):
    """Whether the word doubles its last consonant before the ending (sit,
    sitting), as its own -ing or -ed form shows."""
    return (len(word) >= 2 and word[-1] in CONSONANTS and word[-1] not in "wxy"
            and word + word[-1] + ending in words)


def with_ending(word, ending, words):
    """The verb with -eth or -est: cometh, carrieth, sitteth, walketh."""
    if word.endswith("e"):
        return word + ending[1:]
    if word.endswith("y") and len(word) >= 2 and word[-2] in CONSONANTS:
        return word[:-1] + "i" + ending
    if doubles_final(word, "ing", words):
        return word + word[-1] + ending
    return word + ending


def elided_past(word, words):
    """The poetic past with the e elided: touch'd, lov'd, stopp'd. None where
    the verb's -ed form is not a word (a strong verb) or ends in a consonant
    and y (carried)."""
    if not (word + "ed" in words or (word.endswith("e") and word + "d" in words)
            or doubles_final(word, "ed", words)):
        return None
    if word.endswith("y") and len(word) >= 2 and word[-2] in CONSONANTS:
        return None
    if word.endswith("e"):
        return word[:-1] + "'d"
    if doubles_final(word, "ed", words):
        return word + word[-1] + "'d"
    return word + "'d"


def archaic_forms(words, score_of):
    """The -eth, -est and 'd forms of the verbs among `words` whose score
    (score_of(word)) is at least ARCHAIC_BASE_SCORE."""
    forms = set()
    for word in words:
        if len(word) < 2 or not word.isalpha() or not is_verb(word, words):
            continue
        if score_of(word) < ARCHAIC_BASE_SCORE:
            continue
        forms.add(with_ending(word, "eth", words))
        forms.add(with_ending(word, "est", words))
        form = elided_past(word, words)
        if form:
            forms.add(form)
    return forms


def read_listed_words(path=LISTED_WORDS):
    """The hand-kept words: one or more a line, '#' starts a comment."""
    words = set()
    for line in path.read_text(encoding="utf-8").splitlines():
        for word in line.partition("#")[0].split():
            if not readers.is_plain_word(word):
                raise ValueError(f"{path.name}: not a plain lowercase word: {word!r}")
            words.add(word)
    return words
