"""Readers for each input file: they turn a package's file into plain Python
data (word sets, counts, misspelling pairs) and know nothing of the output."""

import gzip
import json
import math
import re
import struct

WORD_RE = re.compile(r"^[a-z']+$")


def is_plain_word(word):
    return bool(WORD_RE.match(word))


def read_word_list(path):
    """Returns (words, capitalised): the lowercased entries made of a to z and
    the apostrophe, and the subset of them listed only with a capital first
    letter (names)."""
    words = set()
    lower_listed = set()
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        entry = line.strip()
        low = entry.lower()
        if not is_plain_word(low):
            continue
        words.add(low)
        if entry == low:
            lower_listed.add(low)
    return words, words - lower_listed


def read_ranked_words(path):
    """The ranked word list of popular-english-words (a JS module holding one
    array literal of single-quoted words)."""
    text = path.read_text(encoding="utf-8")
    body = text[text.index("[") + 1:text.rindex("]")]
    return re.findall(r"'((?:[^'\\]|\\.)*)'", body)


def read_sphinx_unigrams(path):
    """Unigram log10 probabilities of a sphinx trie language model.

    Layout: the magic text, the order (one byte), the n-gram counts (uint32
    each), a quantisation block for the higher orders, then one record per
    unigram plus a sentinel (float prob, float backoff, uint32 index of the first
    bigram), all
    little-endian, and at the end the vocabulary as NUL-terminated strings in
    unigram order. Probabilities are natural logs in units of ln(1.0001).
    """
    data = path.read_bytes()
    magic = b"Trie Language Model"
    if not data.startswith(magic):
        raise ValueError(f"{path}: not a trie language model")
    order = data[len(magic)]
    counts = struct.unpack_from(f"<{order}I", data, len(magic) + 1)
    unigram_count = counts[0]
    strings = data.rstrip(b"\0").split(b"\0")[-unigram_count:]
    # The unigram block is the only place with unigram_count + 1 records
    # whose bigram indexes never decrease and stay within the bigram count; it
    # follows the quantisation block, whose size depends on the model's
    # settings, so it is found rather than computed.
    record = struct.Struct("<ffI")
    start = len(magic) + 1 + 4 * order
    offset = _find_unigram_block(data, start, record, unigram_count, counts[1])
    scale = math.log(1.0001) / math.log(10.0)
    probs = {}
    for index, raw in enumerate(strings):
        prob, _, _ = record.unpack_from(data, offset + index * record.size)
        probs[raw.decode("utf-8", errors="replace")] = prob * scale
    return probs


def _find_unigram_block(data, start, record, unigram_count, bigram_count):
    block = (unigram_count + 1) * record.size
    for offset in range(start, len(data) - block, 4):
        ok = True
        previous = 0
        for index in range(64):
            prob, _, nxt = record.unpack_from(data, offset + index * record.size)
            if not (-1e7 < prob < 0.0) or nxt < previous or nxt > bigram_count:
                ok = False
                break
            previous = nxt
        if not ok:
            continue
        _, _, last = record.unpack_from(data, offset + unigram_count * record.size)
        if last <= bigram_count:
            return offset
    raise ValueError("no unigram block found in the language model")


def read_brown(folder):
    """Yields the Brown corpus sentences as lists of word tokens (tags
    stripped, case kept). Sentences are the corpus' own lines."""
    for path in sorted(folder.iterdir()):
        if not re.fullmatch(r"c[a-r]\d\d", path.name):
            continue
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            tokens = []
            for item in line.split():
                word, sep, _ = item.rpartition("/")
                if sep:
                    tokens.append(word)
            if tokens:
                yield tokens


def parse_pair_line(line):
    """'wrong->right, other,' to (wrong, [right, other])."""
    wrong, sep, rest = line.partition("->")
    if not sep:
        return None
    rights = [r.strip() for r in rest.split(",") if r.strip()]
    wrong = wrong.strip()
    return (wrong, rights) if wrong and rights else None


def read_codespell_pairs(path):
    pairs = []
    for line in path.read_text(encoding="utf-8").splitlines():
        pair = parse_pair_line(line)
        if pair:
            pairs.append(pair)
    return pairs


def read_cspell_pairs(path):
    pairs = []
    for definition in json.loads(path.read_text(encoding="utf-8"))["dictionaryDefinitions"]:
        for key in ("flagWords", "suggestWords"):
            for line in definition.get(key, []):
                pair = parse_pair_line(line)
                if pair:
                    pairs.append(pair)
    return pairs


def read_cspell_terms(folder):
    """The words of a cspell word-list package (its dict/*.txt and
    dict/*.txt.gz files), lowercased: entries written in lowercase or
    capitalised (not acronyms such as ASLR or mixed case such as orderId),
    of letters only."""
    words = set()
    for path in sorted(folder.glob("dict/*.txt")) + sorted(folder.glob("dict/*.txt.gz")):
        data = path.read_bytes()
        if path.suffix == ".gz":
            data = gzip.decompress(data)
        for line in data.decode("utf-8", errors="replace").splitlines():
            entry = line.strip()
            if (re.fullmatch(r"[A-Za-z]+", entry)
                    and (entry.islower() or (entry[0].isupper() and entry[1:].islower()))):
                words.add(entry.lower())
    return words
