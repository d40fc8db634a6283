"""Builds the lexicon text: the scored word list followed by the contraction
rules, in the engine's line format."""

from dataclasses import dataclass, field

import contractions
import frequency

MAX_WORD_LENGTH = 47

# A known misspelling that a dictionary also lists (a name such as "damon",
# a variant such as "focussed") stays a known word, so it is never corrected,
# but with a score below the candidate threshold, so it is never offered.
# Words added beyond the dictionaries get the same cap.
CANDIDATE_THRESHOLD = 150
MISSPELLING_SCORE_CAP = CANDIDATE_THRESHOLD - 1

# Words missing from the dictionaries are added when this many of the large
# frequency sources list them (names and newer words; one source alone lets
# in markup and typos).
EXTRA_WORD_SOURCES = 2


@dataclass
class LexiconReport:
    dictionary_words: int = 0
    extra_words: int = 0
    added_words: dict = field(default_factory=dict)  # kind: words added
    rule_replacements_added: list = field(default_factory=list)
    removed_typed_forms: list = field(default_factory=list)
    capped_misspellings: list = field(default_factory=list)
    long_words_dropped: int = 0


def extra_words(dictionary_words, sources, misspellings):
    """Words listed by at least EXTRA_WORD_SOURCES of the sources but by no
    dictionary, without known misspellings and apostrophe fragments."""
    seen = {}
    for source in sources:
        for word in source.frequencies:
            if word in source.excluded or word in dictionary_words:
                continue
            seen[word] = seen.get(word, 0) + 1
    extras = set()
    for word, count in seen.items():
        if (count >= EXTRA_WORD_SOURCES and word not in misspellings
                and word not in frequency.CONTRACTION_FRAGMENTS
                and not word.startswith("'") and not word.endswith("'")
                and len(word) <= MAX_WORD_LENGTH):
            extras.add(word)
    return extras


def build_scores(dictionary_words, score_sources, extra_sources, misspellings, report,
                 added=None):
    """{word: score} for the word list (before the contraction typed forms
    are taken out). `added` maps a kind of added word to a set of words that
    join the list unless they are known misspellings; their scores stay below
    the candidate threshold."""
    words = {w for w in dictionary_words if len(w) <= MAX_WORD_LENGTH}
    report.long_words_dropped = len(dictionary_words) - len(words)
    report.dictionary_words = len(words)
    extras = extra_words(words, extra_sources, misspellings)
    report.extra_words = len(extras)
    words |= extras
    added_here = set()
    for kind, group in (added or {}).items():
        new = {w for w in group
               if w not in words and w not in misspellings and len(w) <= MAX_WORD_LENGTH}
        report.added_words[kind] = len(new)
        words |= new
        added_here |= new
    scores = {}
    for word in words:
        score = frequency.zipf_score(frequency.merged_frequency(word, score_sources))
        # Added words are there to be left alone, not offered: the software
        # terms' frequencies are mostly Wikipedia markup (colspan, png).
        if word in added_here:
            score = min(score, MISSPELLING_SCORE_CAP)
        if word in misspellings and score > MISSPELLING_SCORE_CAP:
            report.capped_misspellings.append((word, score))
            score = MISSPELLING_SCORE_CAP
        scores[word] = score
    report.capped_misspellings.sort(key=lambda item: (-item[1], item[0]))
    return scores


def choose_rules(scores, names, possessive_rank):
    rules = contractions.fixed_rules()
    rules.update(contractions.name_possessive_rules(scores, names, possessive_rank, rules))
    return rules


def add_rule_replacements(scores, rules, score_of, report):
    """A rule's replacement is a word too (there'll, y'know): typed as it
    stands it is never changed."""
    for typed in sorted(rules):
        word = rules[typed].lower()
        if " " not in word and word not in scores:
            scores[word] = score_of(word)
            report.rule_replacements_added.append(word)


def remove_typed_forms(scores, rules, report):
    for typed in sorted(rules):
        if typed in scores and typed not in contractions.TYPED_FORMS_KEPT_AS_WORDS:
            report.removed_typed_forms.append((typed, scores.pop(typed)))


def lexicon_text(scores, rules):
    ordered = sorted(scores.items(), key=lambda item: (-item[1], item[0].encode()))
    lines = [f"{word} {score}" for word, score in ordered]
    lines += [f"{typed} => {rules[typed]}" for typed in sorted(rules, key=str.encode)]
    return "".join(line + "\r\n" for line in lines)
