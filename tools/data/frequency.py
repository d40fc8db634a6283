"""Word frequencies from several corpora, merged into one score per word.

Each source is turned into occurrences per billion words; the merged value of
a word is the weighted mean over the sources that have a say on it. A source
cut off at some count says of a word it lacks that the word is rarer than its
cut-off there: it counts with the smaller of its own lowest listed frequency
and the word's mean in the sources that list it. A word seen in one corpus
only thus stays below that corpus' figure, and the small corpus (about a
million words, where one occurrence is a thousand per billion) does not drag
down every word it happens to miss. A source whose vocabulary was fixed
beforehand (the language model's is its pronouncing dictionary's) says
nothing of a word it lacks. A source can also bound the merge from below:
a word it lists is at least as frequent as it says there. The score is 100 * log10(mean), rounded, and
never below zero.
"""

import math
from collections import Counter

from readers import is_plain_word

BILLION = 1e9

# Lists that split words at the apostrophe ("don", "t") hold these pieces
# of contractions, which are no words of their own.
CONTRACTION_FRAGMENTS = frozenset(
    "s t d m ll re ve don didn doesn isn wasn weren couldn wouldn shouldn hasn haven hadn "
    "aren ain mustn needn shan".split())

# The lowest count in the ranked list (its cut-off) and the shortest run of
# equal counts that still marks one count value reliably.
RANKED_LOWEST_COUNT = 100
RANKED_RELIABLE_RUN = 4


def per_billion(counts, total):
    return {word: BILLION * n / total for word, n in counts.items()}


def language_model_frequencies(log_probs):
    """Unigram probabilities renormalised without the sentence markers."""
    words = {w: lp for w, lp in log_probs.items() if not w.startswith("<")}
    mass = sum(10.0**lp for lp in words.values())
    return {w: BILLION * 10.0**lp / mass for w, lp in words.items() if is_plain_word(w)}


def corpus_frequencies(sentences):
    """Counts of the lowercased word tokens of a tokenised corpus; tokens
    without a letter or digit (punctuation) are not words."""
    counts = Counter()
    total = 0
    for sentence in sentences:
        for token in sentence:
            if any(c.isalnum() for c in token):
                total += 1
                low = token.lower()
                if is_plain_word(low):
                    counts[low] += 1
    return per_billion(counts, total), total


def ranked_counts(ranked, reference_frequencies, reliable_run=RANKED_RELIABLE_RUN):
    """Estimated counts for a list sorted by count, then alphabetically.

    Each maximal alphabetical run is one count value, and the last run has
    the cut-off count; counting runs from the end gives exact counts while
    runs are long (many words per count). Higher up, runs of single words
    merge, so from the first short run on the counts follow the shape of a
    reference rank-frequency curve (another corpus' frequencies sorted),
    scaled to join the exact part.
    """
    runs = []
    start = 0
    for k in range(1, len(ranked) + 1):
        if k == len(ranked) or ranked[k] < ranked[k - 1]:
            runs.append((start, k))
            start = k
    counts = [0.0] * len(ranked)
    for index, (s, e) in enumerate(runs):
        value = RANKED_LOWEST_COUNT + (len(runs) - 1 - index)
        for q in range(s, e):
            counts[q] = float(value)
    # Walk up from the end until the runs get short; median of a few runs so
    # that one short run does not end the exact part.
    lengths = [e - s for s, e in runs]
    boundary_run = 0
    for index in range(len(runs) - 1, -1, -1):
        window = sorted(lengths[max(0, index - 10):index + 1])
        if window[len(window) // 2] < reliable_run:
            boundary_run = index + 1
            break
    boundary = runs[boundary_run][0] if boundary_run < len(runs) else len(ranked)
    curve = sorted(reference_frequencies.values(), reverse=True)
    if boundary > 0 and boundary < len(curve):
        scale = counts[boundary] / curve[boundary]
        for q in range(boundary):
            counts[q] = curve[q] * scale
    result = {}
    for word, count in zip(ranked, counts):
        if is_plain_word(word) and word not in result:
            result[word] = count
    return result, boundary


def ranked_corpus_size(counts, exact_from, ranked, references):
    """The ranked list states no corpus size. It is taken as the one that
    puts the exact counts in line with other corpora: the median, over the
    words below the estimated part that every reference lists, of count
    divided by the references' mean frequency per billion."""
    ratios = []
    for word in ranked[exact_from:]:
        values = [ref[word] for ref in references if word in ref]
        if len(values) == len(references) and word in counts:
            ratios.append(math.log10(counts[word]) - math.log10(sum(values) / len(values)))
    ratios.sort()
    middle = len(ratios) // 2
    median = ratios[middle] if len(ratios) % 2 else (ratios[middle - 1] + ratios[middle]) / 2
    return 10.0**(9.0 + median)


def ranked_frequencies(ranked, curve_reference, references):
    """Returns (frequencies per billion, first exactly counted rank, corpus
    size)."""
    counts, boundary = ranked_counts(ranked, curve_reference)
    size = ranked_corpus_size(counts, boundary, ranked, references)
    return per_billion(counts, size), boundary, size


class Source:
    """One corpus' frequencies per billion, with the words it has no say on,
    its weight in the mean, whether a word it lacks is rarer than its floor
    (a count cut-off) or unknown to it (a vocabulary fixed beforehand), and
    whether its figure for a word is the least the merge may give."""

    def __init__(self, name, frequencies, excluded=frozenset(), weight=1.0,
                 closed_vocabulary=False, lower_bound=False):
        self.name = name
        self.frequencies = frequencies
        self.excluded = excluded
        self.weight = weight
        self.closed_vocabulary = closed_vocabulary
        self.lower_bound = lower_bound
        self.floor = min(frequencies.values())


def merged_frequency(word, sources):
    listed = []
    missing = []
    for source in sources:
        if word in source.excluded:
            continue
        value = source.frequencies.get(word)
        if value is not None:
            listed.append((value, source.weight))
        elif not source.closed_vocabulary:
            missing.append(source)
    if not listed:
        return 0.0
    mean_listed = sum(value for value, _ in listed) / len(listed)
    total = (sum(value * weight for value, weight in listed)
             + sum(min(mean_listed, source.floor) * source.weight for source in missing))
    weights = sum(weight for _, weight in listed) + sum(source.weight for source in missing)
    bound = max((source.frequencies.get(word, 0.0) for source in sources
                 if source.lower_bound and word not in source.excluded), default=0.0)
    return max(total / weights, bound)


def zipf_score(frequency):
    if frequency <= 0.0:
        return 0
    return max(0, int(math.floor(100.0 * math.log10(frequency) + 0.5)))
