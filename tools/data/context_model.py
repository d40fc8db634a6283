"""The context model text: how much more likely a word is after the one or two
words before it than alone, taken from a trigram language model and pruned
to what can change a decision.

Each line holds one or more words separated by spaces, a TAB and a gain (log10,
two decimals):

    v TAB g          a word after v that has no line of its own gains g
    v w TAB g        w after v gains g
    u v * TAB g      after u v, a word with no line of its own gains what it
                     gains after v, plus g
    u v w TAB g      w after u v gains g

The gain of w after a context is log10 P(w | context) - log10 P(w). Only words
the engine may offer as a fix are kept as the w of a line, and only lines
whose gain differs from what their shorter context gives by at least the
pruning step; every word is of the letters a to z and the apostrophe.
"""

import re

WORD_RE = re.compile(r"^[a-z']+$")
BIGRAM_STEP = 0.3
TRIGRAM_STEP = 0.5


def model_text(trie, is_target):
    """The text of the model from a sphinx_trie.TrieModel; is_target(word)
    says whether the engine may offer the word as a fix."""
    words = trie.words
    plain = [bool(WORD_RE.match(w)) for w in words]
    target = [plain[i] and is_target(w) for i, w in enumerate(words)]
    up, ub = trie.unigram_prob, trie.unigram_backoff
    lines = []
    used = set()

    def gain_after(v, w):
        bigram = trie.bigrams.get((v, w))
        return bigram[0] - up[w] if bigram else ub[v]

    kept_bigrams = 0
    for (v, w), (prob, _) in trie.bigrams.items():
        if not (plain[v] and target[w]):
            continue
        gain = prob - up[w]
        if abs(gain - ub[v]) >= BIGRAM_STEP:
            lines.append(f"{words[v]} {words[w]}\t{gain:.2f}")
            used.update((v, w))
            kept_bigrams += 1
    contexts = {}
    kept_trigrams = 0
    for (u, v, w), prob in trie.trigrams.items():
        if not (plain[u] and plain[v] and target[w]):
            continue
        bigram = trie.bigrams.get((u, v))
        backoff = bigram[1] if bigram else 0.0
        gain = prob - up[w]
        if abs(gain - (backoff + gain_after(v, w))) >= TRIGRAM_STEP:
            lines.append(f"{words[u]} {words[v]} {words[w]}\t{gain:.2f}")
            contexts[(u, v)] = backoff
            used.update((u, v, w))
            kept_trigrams += 1
    for (u, v), backoff in contexts.items():
        lines.append(f"{words[u]} {words[v]} *\t{backoff:.2f}")
    for v in sorted(used, key=lambda i: words[i]):
        lines.append(f"{words[v]}\t{ub[v]:.2f}")
    lines.sort(key=lambda line: line.encode())
    figures = {"words": len(used), "bigrams": kept_bigrams, "trigrams": kept_trigrams,
               "trigram contexts": len(contexts)}
    return "".join(line + "\n" for line in lines), figures
