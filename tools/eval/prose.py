"""What the natural-text makers share: a keyboard's form of typographic
marks, the test that a paragraph reads as prose, counting its words, the
SHA-256 of an input and writing a made file whole."""

import hashlib
import os
import re
import tempfile

WORD = re.compile(r"[A-Za-z]")
TYPED = str.maketrans({
    "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2014": " -- ",
    "\u2013": "-", "\u2026": "...", "\u00a0": " ", "\t": " ",
})


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            digest.update(chunk)
    return digest.hexdigest()


def word_count(text):
    return sum(1 for token in text.split() if WORD.search(token))


def reads_as_prose(text):
    tokens = text.split()
    if len(tokens) < 3 or word_count(text) < 3:
        return False
    words = sum(1 for t in tokens if re.fullmatch(r"[(\"']*[A-Za-z][a-z']*[.,;:!?\")']*", t))
    letters = sum(c.isalpha() for c in text)
    return words >= 0.7 * len(tokens) and letters >= 0.6 * len(text)


def write_atomically(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    fd, temp = tempfile.mkstemp(prefix="." + path.name + ".", dir=path.parent)
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise
