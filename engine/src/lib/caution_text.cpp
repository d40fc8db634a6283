// The caution layer's predicates over text alone: what the word, its fix
// and the text before it show without the engine's word lists.
#include "caution_rules.hpp"
#include "distance_filters.hpp"

#include <algorithm>
#include <array>

namespace pellix::detail {

// A letter typed three times or more that the fix does not keep doubled:
// drawn out for effect (sooo, looong), not a key that bounced (willl).
bool drawn_out(std::string_view lower, std::string_view fix) {
    for (std::size_t at = 0; at + 2 < lower.size(); ++at) {
        const char c = lower[at];
        if (lower[at + 1] == c && lower[at + 2] == c &&
            fix.find(std::string(2, c)) == std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A hashtag (#teh), or a word of a command-line option (-xdev, --oldpackage,
// --disable-werror): the word is glued to a mark that names it, as a word
// glued to @ or / is.
bool tagged(std::optional<std::string_view> context) {
    if (!context || context->empty()) {
        return false;
    }
    const std::string_view text = *context;
    if (text.back() == '#') {
        return true;
    }
    // The token the word ends: an option when it starts with a dash, not the
    // second part of a hyphenated word (coldfusion-compatiblie).
    const std::size_t space = text.find_last_of(" \t\n");
    const std::string_view token = space == std::string_view::npos ? text : text.substr(space + 1);
    return token.starts_with('-');
}

// The word without apostrophes and spaces: what a fix that only adds them
// leaves unchanged.
std::string letters_of(std::string_view text) {
    std::string letters;
    for (const char c : text) {
        if (c != '\'' && c != ' ') {
            letters.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
    }
    return letters;
}

// What comes before an apostrophe is a word of its own (the name in apt's or
// spooler's, the command in mv'ing): a fix may move the apostrophe or mend
// what follows it (did'nt, you'r), not change that word.
bool stem_changed(std::string_view lower, std::string_view fix) {
    const std::size_t apostrophe = lower.find('\'');
    if (apostrophe == std::string_view::npos) {
        return false;
    }
    // A split's space does not count, nor the capital of its I (ican't).
    return !letters_of(fix).starts_with(letters_of(lower.substr(0, apostrophe)));
}

// A possessive (maintainer's, cronie's): a fix that only drops its
// apostrophe makes a plural of it.
bool possessive_dropped(std::string_view lower, std::string_view fix) {
    if (!lower.ends_with("'s") || fix.size() + 1 != lower.size()) {
        return false;
    }
    const std::size_t stem = lower.size() - 2;
    for (std::size_t at = 0; at < fix.size(); ++at) {
        const char c =
            fix[at] >= 'A' && fix[at] <= 'Z' ? static_cast<char>(fix[at] - 'A' + 'a') : fix[at];
        if (c != lower[at < stem ? at : at + 1]) {
            return false;
        }
    }
    return true;
}

// A poet's elision (op'ning, list'ning, overpower'd): the fix only puts back
// the e that the apostrophe stands for, in an ending (-'d, -'st, -'ning) and
// not in the body of a word (asl'ep).
bool elided_e(std::string_view lower, std::string_view fix) {
    const std::size_t apostrophe = lower.find('\'');
    if (apostrophe == 0 || apostrophe == std::string_view::npos ||
        lower.find('\'', apostrophe + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view ending = lower.substr(apostrophe + 1);
    if (ending != "d" && ending != "st" && !ending.ends_with("ing")) {
        return false;
    }
    std::string restored(lower.substr(0, apostrophe));
    restored.push_back('e');
    restored.append(lower.substr(apostrophe + 1));
    return letters_of(fix) == restored;
}

// Two or more edits apart, a swap of neighbours counting one (the optimal
// string alignment distance).
bool far_apart(std::string_view typed, std::string_view fix) {
    return detail::bounded_osa_distance(detail::make_distance_pattern(typed), fix, 1) > 1;
}

// A fix that only leaves letters out, two or more, takes a word for a longer
// one it starts or holds (openssh, chainiks, coveredst): unless the letters
// left out repeat the ones beside them, a stutter (dependendencies,
// combinining).
bool letters_dropped(std::string_view typed, std::string_view fix) {
    if (fix.size() + 2 > typed.size()) {
        return false;
    }
    std::size_t at = 0;
    for (const char c : typed) {
        if (at < fix.size() && fix[at] == c) {
            ++at;
        }
    }
    if (at != fix.size()) {
        return false; // not only letters left out
    }
    const std::size_t run = typed.size() - fix.size();
    for (std::size_t cut = 0; cut <= fix.size(); ++cut) {
        if (typed.substr(0, cut) != fix.substr(0, cut) ||
            typed.substr(cut + run) != fix.substr(cut)) {
            continue;
        }
        const std::string_view left_out = typed.substr(cut, run);
        if ((cut >= run && fix.substr(cut - run, run) == left_out) ||
            fix.substr(cut, run) == left_out) {
            return false;
        }
    }
    return true;
}

// The closed classes of English: articles, determiners, pronouns,
// prepositions, conjunctions, auxiliaries and their contractions, the first
// numbers and a few adverbs of degree and place, sorted for a binary search.
// Words that are also common content words (less, like, well, own) are left
// out.
constexpr std::array<std::string_view, 180> GRAMMAR_WORDS = {
    "a",       "about",    "above",   "across", "after",    "against", "all",       "along",
    "also",    "although", "am",      "among",  "an",       "and",     "another",   "any",
    "are",     "aren't",   "around",  "as",     "at",       "be",      "because",   "been",
    "before",  "behind",   "being",   "below",  "between",  "beyond",  "both",      "but",
    "by",      "can",      "can't",   "could",  "couldn't", "did",     "didn't",    "do",
    "does",    "doesn't",  "don't",   "done",   "down",     "during",  "each",      "either",
    "else",    "even",     "every",   "except", "few",      "for",     "from",      "had",
    "hadn't",  "has",      "hasn't",  "have",   "haven't",  "having",  "he",        "he's",
    "her",     "here",     "hers",    "him",    "his",      "how",     "i",         "i'd",
    "i'll",    "i'm",      "i've",    "if",     "in",       "inside",  "into",      "is",
    "isn't",   "it",       "it's",    "its",    "just",     "least",   "let's",     "many",
    "may",     "me",       "might",   "mine",   "more",     "most",    "much",      "must",
    "my",      "near",     "neither", "no",     "nor",      "not",     "of",        "off",
    "on",      "once",     "one",     "only",   "onto",     "or",      "our",       "ours",
    "out",     "over",     "shall",   "she",    "she's",    "should",  "shouldn't", "since",
    "so",      "some",     "such",    "than",   "that",     "that's",  "the",       "their",
    "theirs",  "them",     "then",    "there",  "there's",  "these",   "they",      "they're",
    "this",    "those",    "though",  "three",  "through",  "to",      "too",       "toward",
    "towards", "two",      "under",   "unless", "until",    "up",      "upon",      "us",
    "very",    "was",      "wasn't",  "we",     "we're",    "were",    "weren't",   "what",
    "when",    "where",    "whether", "which",  "while",    "who",     "whom",      "whose",
    "why",     "will",     "with",    "within", "without",  "won't",   "would",     "wouldn't",
    "you",     "you're",   "your",    "yours"};

bool grammar_word(std::string_view word) {
    return std::binary_search(GRAMMAR_WORDS.begin(), GRAMMAR_WORDS.end(), word);
}

// The word continues a hyphenated one (dpkg-buildflags, dpkg-buildpackage): the
// whole is a name or a compound already, not two words run together.
bool in_hyphenated_word(std::optional<std::string_view> context) {
    if (!context || context->size() < 2 || context->back() != '-') {
        return false;
    }
    const unsigned char before = static_cast<unsigned char>((*context)[context->size() - 2]);
    return (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z') ||
           (before >= '0' && before <= '9') || before >= 0x80;
}

} // namespace pellix::detail
