"""Reads the whole n-gram model of a sphinx trie language model (en-us.lm.bin):
unigrams, bigrams and trigrams with their log10 probabilities and backoff
weights.

Layout, all little-endian:

- the magic text, the order (one byte) and the n-gram counts (uint32 each);
- the quantisation: an int32 kind, then for the bigrams a table of 65,536
  probabilities and one of 65,536 backoff weights, and for the trigrams one of
  65,536 probabilities (float32 each);
- one record per unigram plus a sentinel: float32 probability, float32
  backoff, uint32 index of its first bigram;
- the bigrams, bit-packed from the lowest bit up, one entry per bigram plus a
  sentinel: the word (as many bits as the vocabulary needs), the backoff's
  table index (16 bits), the probability's (16 bits) and the index of the
  first trigram (as many bits as the trigram count needs); then 8 bytes;
- the trigrams, bit-packed the same way: the word and the probability's index;
- the vocabulary as NUL-terminated strings in unigram order.

The trie is reversed: the bigrams under unigram w are the words v seen before
it (the bigram "v w"), and the trigrams under the bigram "v w" the words u
seen before v (the trigram "u v w"). Probabilities and backoff weights are in
units of ln(1.0001).
"""

import math
import struct

MAGIC = b"Trie Language Model"
QUANT_BINS = 65536
QUANT_BITS = 16
UNIT = math.log10(1.0001)


def _bits_for(count):
    return max(1, (count).bit_length())


class TrieModel:
    """words: the vocabulary in id order. unigram_prob[w], unigram_backoff[w]:
    log10. bigrams: dict (v, w) -> (log10 P(w | v), log10 backoff of "v w").
    trigrams: dict (u, v, w) -> log10 P(w | u v). Ids throughout."""

    def __init__(self, words, unigram_prob, unigram_backoff, bigrams, trigrams):
        self.words = words
        self.unigram_prob = unigram_prob
        self.unigram_backoff = unigram_backoff
        self.bigrams = bigrams
        self.trigrams = trigrams


def read_trie_model(path):
    data = path.read_bytes()
    if not data.startswith(MAGIC):
        raise ValueError(f"{path}: not a trie language model")
    at = len(MAGIC)
    order = data[at]
    if order != 3:
        raise ValueError(f"{path}: a model of order {order}, not 3")
    counts = struct.unpack_from("<3I", data, at + 1)
    at += 1 + 4 * order + 4  # the counts, then the quantisation kind
    tables = struct.unpack_from(f"<{3 * QUANT_BINS}f", data, at)
    bigram_prob_bins = [v * UNIT for v in tables[:QUANT_BINS]]
    bigram_backoff_bins = [v * UNIT for v in tables[QUANT_BINS:2 * QUANT_BINS]]
    trigram_prob_bins = [v * UNIT for v in tables[2 * QUANT_BINS:]]
    at += 4 * 3 * QUANT_BINS

    unigram_count, bigram_count, trigram_count = counts
    unigrams = list(struct.iter_unpack("<ffI", data[at:at + 12 * (unigram_count + 1)]))
    at += 12 * (unigram_count + 1)
    words = [raw.decode("utf-8", errors="replace")
             for raw in data.rstrip(b"\0").split(b"\0")[-unigram_count:]]
    if len(words) != unigram_count:
        raise ValueError(f"{path}: {len(words)} vocabulary strings for {unigram_count} unigrams")

    word_bits = _bits_for(unigram_count)
    trigram_index_bits = _bits_for(trigram_count)
    bigram_bits = word_bits + 2 * QUANT_BITS + trigram_index_bits
    bigram_start = at
    at += (bigram_bits * (bigram_count + 1) + 7) // 8 + 8
    trigram_bits = word_bits + QUANT_BITS
    trigram_start = at
    if at + (trigram_bits * trigram_count + 7) // 8 > len(data):
        raise ValueError(f"{path}: shorter than its n-gram counts need")

    def field(base, bit, width):
        byte = base + (bit >> 3)
        value = int.from_bytes(data[byte:byte + 9], "little") >> (bit & 7)
        return value & ((1 << width) - 1)

    word_mask = (1 << word_bits) - 1
    quant_mask = (1 << QUANT_BITS) - 1
    bigram_entries = []
    for index in range(bigram_count + 1):
        bit = index * bigram_bits
        byte = bigram_start + (bit >> 3)
        value = int.from_bytes(data[byte:byte + 10], "little") >> (bit & 7)
        bigram_entries.append((value & word_mask, (value >> word_bits) & quant_mask,
                               (value >> (word_bits + QUANT_BITS)) & quant_mask,
                               value >> (word_bits + 2 * QUANT_BITS)))

    bigrams = {}
    trigrams = {}
    for w in range(unigram_count):
        first, end = unigrams[w][2], unigrams[w + 1][2]
        for index in range(first, min(end, bigram_count)):
            v, backoff_bin, prob_bin, trigram_first = bigram_entries[index]
            trigram_first &= (1 << trigram_index_bits) - 1
            bigrams[(v, w)] = (bigram_prob_bins[prob_bin], bigram_backoff_bins[backoff_bin])
            trigram_end = bigram_entries[index + 1][3] & ((1 << trigram_index_bits) - 1)
            for t in range(trigram_first, min(trigram_end, trigram_count)):
                bit = t * trigram_bits
                u = field(trigram_start, bit, word_bits)
                prob_bin = field(trigram_start, bit + word_bits, QUANT_BITS)
                trigrams[(u, v, w)] = trigram_prob_bins[prob_bin]
    return TrieModel(words, [u[0] * UNIT for u in unigrams[:unigram_count]],
                     [u[1] * UNIT for u in unigrams[:unigram_count]], bigrams, trigrams)
