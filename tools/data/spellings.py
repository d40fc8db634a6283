"""The English spelling varieties: which spellings of one word each variety
prefers (color, colour; organize, organise; center, centre), from SCOWL's
lists of the words that differ between varieties (Debian's scowl).

SCOWL lists, per variety, the spellings only some varieties use; the words
every variety spells alike are in its "english" lists. Nothing in it pairs
the spellings of one word, so they are paired here by a key that folds the
differences the varieties have (-our and -or, -re and -er, -ise and -ize,
-yse and -yze, doubled consonants, ae and oe, -ogue and -og, -ence and -ense,
...): spellings with the same key whose varieties do not overlap are one
word. A spelling every variety accepts (meter) joins a group as the
spelling of the varieties that have no other one.

The text written is one group a line, the spellings of American, British
(-ise), British with -ize (Oxford) and Canadian English, separated by
spaces, "-" where a variety has none; a spelling every variety accepts is
marked with a leading "=" (it is never respelled). Lines in byte order.
"""

import re
from pathlib import Path

SCOWL = Path("/usr/share/dict/scowl")
VARIETIES = ("american", "british", "british_z", "canadian")
ALL = (1 << len(VARIETIES)) - 1
# The sizes the word lists of the lexicon go up to (the "huge" lists).
LARGEST_SIZE = 80

# Applied in this order, everywhere in the word unless anchored.
FOLDS = [
    (r"ae", "e"), (r"oe", "e"),
    (r"ough", "ow"), (r"ou", "o"),
    (r"actis", "actic"),
    (r"is", "iz"), (r"ys", "yz"),
    (r"([lpmtg])\1", r"\1"),
    (r"ay", "ey"), (r"yre", "ire"),
    (r"([bcdghkmtv])re(d)$", r"\1ered"),
    (r"([bcdghkmtv])re('s|s)?$", r"\1er\2"),
    (r"([bcdghkmtv])ring$", r"\1ering"),
    (r"([bcdghkmtv])re([bfgklmnpw])", r"\1er\2"),
    (r"ogue('s|s)?$", r"og\1"), (r"ogu(ed|ing)$", r"og\1"),
    (r"ence", "ense"), (r"ogramme", "ogram"),
    (r"eing", "ing"), (r"ement", "ment"), (r"eable", "able"),
    (r"sulph", "sulf"), (r"^sc", "sk"), (r"xion", "ction"),
    (r"^pyj", "paj"), (r"ogh", "og"), (r"^enq", "inq"),
]
_FOLDS = [(re.compile(pattern), replacement) for pattern, replacement in FOLDS]
_PLAIN = re.compile(r"[a-z']+")


def fold(word):
    for pattern, replacement in _FOLDS:
        word = pattern.sub(replacement, word)
    return word


def read_lists(category, folder=SCOWL):
    """The lowercase words of letters and apostrophes of a category's word
    lists, sizes up to LARGEST_SIZE."""
    words = set()
    for path in folder.glob(category + "-words.*"):
        if int(path.suffix[1:]) <= LARGEST_SIZE:
            words.update(w for w in path.read_text(encoding="utf-8").split("\n")
                         if _PLAIN.fullmatch(w))
    return words


def groups(variety_words, common_words):
    """Groups of spellings of one word: lists of (spelling, varieties mask,
    accepted by all). `variety_words` holds a set per variety, in VARIETIES'
    order; `common_words` the words every variety spells alike."""
    masks = {}
    for bit, words in enumerate(variety_words):
        for word in words:
            masks[word] = masks.get(word, 0) | 1 << bit
    by_key = {}
    for word, mask in masks.items():
        if mask != ALL:
            by_key.setdefault(fold(word), []).append(word)
    common_by_key = {}
    for word in common_words:
        key = fold(word)
        if key in by_key:
            common_by_key.setdefault(key, []).append(word)
    result = []
    for key, words in by_key.items():
        members = [(w, masks[w], False) for w in sorted(words)]
        covered = 0
        overlap = False
        for _, mask, _ in members:
            overlap |= bool(covered & mask)
            covered |= mask
        commons = common_by_key.get(key, [])
        if len(commons) == 1 and covered != ALL:
            members.append((commons[0], ALL & ~covered, True))
        elif commons:
            overlap = True  # more than one word every variety accepts: no telling which
        if len(members) >= 2 and not overlap:
            result.append(members)
    return result


def spelling_lines(found_groups, known):
    """The text's lines: only spellings that are known words; a group needs
    two of them."""
    lines = []
    for members in found_groups:
        members = [m for m in members if m[0] in known]
        if len(members) < 2:
            continue
        fields = []
        for bit in range(len(VARIETIES)):
            spelled = [("=" if common else "") + w for w, mask, common in members
                       if mask >> bit & 1]
            fields.append(spelled[0] if spelled else "-")
        if len(set(f.lstrip("=") for f in fields if f != "-")) >= 2:
            lines.append(" ".join(fields))
    return sorted(set(lines), key=str.encode)


def spelling_text(known, folder=SCOWL):
    found = groups([read_lists(v, folder) for v in VARIETIES], read_lists("english", folder))
    return "".join(line + "\r\n" for line in spelling_lines(found, known))
