"""The word sets of the other languages, as the engine reads them: each a
Golomb-Rice coded set of word hashes (engine/data/languages/*.bin), two a
language: its words English lacks (CODE.bin), and the words it shares with
English that the engine may offer as fixes (CODE-shared.bin, below).

Only what the English engine could change is kept: a word of the letters a
to z and apostrophes, 2 to 32 bytes long, that is not a word of the English
lexicon (words with other letters, digits or hyphens are never changed).
Hyphenated entries give their parts, since typing a hyphen ends a word, and
elided prefixes (French l', qu') are taken off, since the engine reads
l'homme as the elision and the word after it. A word the list has in
lowercase is kept in lowercase; one it has only with a capital (a name:
Indes) is kept with its capital, so that the lowercase typo (indes for
index) is no word of the language; one it has only in capitals or with a
capital inside (ADN, McDonald) is left out, since the engine never changes
a word typed so. A set answers for a word it does not hold with a chance of
2 ** -k (k: the Rice bits): that word, an English typo, is then taken for a
word of the language.

A language's common words (those among the 10,000 commonest of its
frequency list) are a second set in the same layout, which the engine asks
before it lets a clear English fix replace a word of the language.

The layout, all numbers little-endian:
  "PXLS", u32 version (1), u32 words, u32 rice bits k, u32 bucket size B,
  u32 buckets, u32 range (words * 2 ** k, or a little more), u32 elisions' bytes,
  the elisions (each ending in an apostrophe, separated by LF),
  padding to 4 bytes, per bucket u32 first value and u32 bit offset of the
  bucket's second value, then the codes. A value is the word's hash modulo the
  range; values are sorted and unique; each after the first of its bucket is
  coded as its difference d from the one before: (d - 1) >> k in unary (that
  many 1 bits, then a 0), then the k low bits of d - 1, least significant
  first; bits fill each byte from its least significant bit.
"""

import re
import struct

RICE_BITS = 7
BUCKET_SIZE = 128
SHORTEST = 2
LONGEST = 32
WORD_SHAPE = re.compile(r"^[a-z][a-z']*(?<!')$")
PARTS = re.compile(r"[-\s\u2010\u2011]+")
MASK64 = (1 << 64) - 1


def word_hash(word):
    """FNV-1a over the UTF-8 bytes, then the SplitMix64 finaliser."""
    h = 0xCBF29CE484222325
    for byte in word.encode("utf-8"):
        h = ((h ^ byte) * 0x100000001B3) & MASK64
    h = ((h ^ (h >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
    h = ((h ^ (h >> 27)) * 0x94D049BB133111EB) & MASK64
    return h ^ (h >> 31)


def strip_elisions(word, elisions):
    changed = True
    while changed:
        changed = False
        for elision in elisions:
            if word.startswith(elision) and len(word) > len(elision):
                word = word[len(elision):]
                changed = True
    return word


def list_parts(form):
    """The words a list's entry gives as typing cuts them, in its case."""
    return [part for part in PARTS.split(form.replace("\u2019", "'")) if part]


def kept_words(forms, elisions, english):
    """The words of a list the set is to hold: lowercase words, and names with
    their capital where the list has no lowercase form of them."""
    kept = set()
    names = set()
    for form in forms:
        for part in list_parts(form):
            lower = strip_elisions(part.lower(), elisions)
            if not (SHORTEST <= len(lower) <= LONGEST and WORD_SHAPE.match(lower)
                    and lower not in english):
                continue
            if part == part.lower():
                kept.add(lower)
            elif part[0].isupper() and part[1:] == part[1:].lower():
                names.add(lower)
    return kept | {name.capitalize() for name in names - kept}


def common_words(ranked, elisions, kept, count=10000):
    """Of a frequency list's words, most common first, those among the first
    count that the set holds in lowercase."""
    common = set()
    for word in ranked[:count]:
        lower = strip_elisions(word.replace("\u2019", "'").lower(), elisions)
        if lower in kept:
            common.add(lower)
    return common


def shared_words(forms, elisions, fix_words):
    """The words of a list that English has too and the engine may offer as a
    fix (fix_words): on a line in the language, a fix that is one of them is
    still typed (version, option, tableau), one that is not (invade, active)
    is English only."""
    shared = set()
    for form in forms:
        for part in PARTS.split(form.replace("\u2019", "'").lower()):
            part = strip_elisions(part, elisions)
            if part in fix_words:
                shared.add(part)
    return shared


class BitWriter:
    def __init__(self):
        self.data = bytearray()
        self.bits = 0

    def put(self, bit):
        if self.bits % 8 == 0:
            self.data.append(0)
        if bit:
            self.data[-1] |= 1 << (self.bits % 8)
        self.bits += 1


def encode(words, elisions, rice_bits=RICE_BITS, bucket_size=BUCKET_SIZE, avoid=()):
    """avoid: words the set must not take for one of its own (those it does
    not hold), where a range a little above words * 2 ** k allows it."""
    count = len(words)
    hashes = [word_hash(word) for word in words]
    avoided = [word_hash(word) for word in set(avoid) - set(words)]
    for extra in range(64):
        value_range = max(1, count << rice_bits) + extra
        held = {h % value_range for h in hashes}
        if not any(h % value_range in held for h in avoided):
            break
    if value_range >= 1 << 32:
        raise ValueError("too many words for 32-bit values")
    values = sorted(held)
    writer = BitWriter()
    buckets = []
    for at, value in enumerate(values):
        if at % bucket_size == 0:
            buckets.append((value, writer.bits))
            continue
        delta = value - values[at - 1] - 1
        for _ in range(delta >> rice_bits):
            writer.put(1)
        writer.put(0)
        for bit in range(rice_bits):
            writer.put((delta >> bit) & 1)
    elision_bytes = "\n".join(sorted(elisions)).encode("utf-8")
    out = bytearray(b"PXLS")
    out += struct.pack("<7I", 1, len(values), rice_bits, bucket_size, len(buckets), value_range,
                       len(elision_bytes))
    out += elision_bytes
    out += b"\0" * (-len(out) % 4)
    for first, offset in buckets:
        out += struct.pack("<II", first, offset)
    out += writer.data
    return bytes(out)


def contains(data, word):
    """The engine's lookup, for the builder's own check."""
    _, _, count, rice_bits, bucket_size, bucket_count, value_range, elision_size = \
        struct.unpack_from("<4s7I", data, 0)
    table = 32 + elision_size + (-(32 + elision_size) % 4)
    codes = table + 8 * bucket_count
    if bucket_count == 0:
        return False
    value = word_hash(word) % value_range
    low, high = 0, bucket_count
    while high - low > 1:
        middle = (low + high) // 2
        if struct.unpack_from("<I", data, table + 8 * middle)[0] <= value:
            low = middle
        else:
            high = middle
    current, bit = struct.unpack_from("<II", data, table + 8 * low)
    if current >= value:
        return current == value
    left = min(bucket_size, count - low * bucket_size) - 1
    for _ in range(left):
        quotient = 0
        while (data[codes + bit // 8] >> (bit % 8)) & 1:
            quotient += 1
            bit += 1
        bit += 1
        rest = 0
        for at in range(rice_bits):
            rest |= ((data[codes + bit // 8] >> (bit % 8)) & 1) << at
            bit += 1
        current += ((quotient << rice_bits) | rest) + 1
        if current >= value:
            return current == value
    return False
