// The caution layer: rules that leave a word as typed where the decision
// would change it but the writer most likely meant what was typed. Each rule
// only ever takes a fix away; none makes one. They are tried cheapest first.
#include "distance_filters.hpp"
#include "pellix/correct.hpp"
#include "pellix/unicode.hpp"
#include "pellix/word_characters.hpp"
#include "rank_with_index.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace pellix {

namespace {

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

// Affixes that make new words freely (unfinanced, nonwicked, featurism,
// suckiness): a known word with one of them is a word, whether the word list
// has it or not. Inflections (-s, -ed, -er, -ly) are left out: a typo of a
// common word too often reads as some other word inflected.
constexpr std::array<std::string_view, 10> FREE_PREFIXES = {
    "anti", "hyper", "mega", "multi", "non", "pseudo", "semi", "ultra", "un", "counter"};
constexpr std::array<std::string_view, 6> FREE_SUFFIXES = {"ism",  "isms", "ness",
                                                           "less", "dom",  "hood"};
// The base must be a common word of some length: "un" + "ted" is a typo of
// united, not a coinage.
constexpr std::size_t SHORTEST_AFFIX_BASE = 4;
constexpr unsigned LOWEST_AFFIX_BASE_SCORE = 250;

bool common_base(const Engine& engine, std::string_view base,
                 std::size_t shortest = SHORTEST_AFFIX_BASE) {
    if (base.size() < shortest) {
        return false;
    }
    const std::optional<std::uint16_t> score = word_score(engine, base);
    return score && *score >= LOWEST_AFFIX_BASE_SCORE;
}

// A y after a vowel stays before a suffix (joyless, greyness).
bool ends_with_vowel_y(std::string_view stem) {
    return stem.size() >= 2 &&
           std::string_view("aeiou").find(stem[stem.size() - 2]) != std::string_view::npos;
}

// The first `keep` bytes of `stem` and then `last`.
std::string with_last(std::string_view stem, std::size_t keep, char last) {
    std::string base(stem.substr(0, keep));
    base.push_back(last);
    return base;
}

bool affixed_word(const Engine& engine, std::string_view lower) {
    for (const std::string_view prefix : FREE_PREFIXES) {
        if (lower.starts_with(prefix) && common_base(engine, lower.substr(prefix.size()))) {
            return true;
        }
    }
    for (const std::string_view suffix : FREE_SUFFIXES) {
        if (!lower.ends_with(suffix)) {
            continue;
        }
        const std::string_view stem = lower.substr(0, lower.size() - suffix.size());
        // A final y after a consonant turns into i before the suffix: sillyness
        // is a misspelling of silliness, not a new word.
        if (suffix.front() != 'i' && stem.ends_with('y') && !ends_with_vowel_y(stem)) {
            continue;
        }
        if (common_base(engine, stem)) {
            return true;
        }
        // The base's spelling before the suffix: feature + ism, sucky + ness.
        if (suffix.front() == 'i' && common_base(engine, with_last(stem, stem.size(), 'e'))) {
            return true;
        }
        if (suffix.front() != 'i' && stem.ends_with('i') &&
            common_base(engine, with_last(stem, stem.size() - 1, 'y'))) {
            return true;
        }
    }
    return false;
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

// The old third person of a common verb (lieth, occupieth, aboundeth,
// excelleth, loveth): the base with -eth, its y turned to i, its e dropped,
// or its last consonant doubled. Short bases (goeth, maketh) are too near
// to the typos of short words (beneth) to tell.
constexpr std::size_t SHORTEST_OLD_VERB = 3;

bool old_third_person(const Engine& engine, std::string_view lower) {
    if (!lower.ends_with("eth")) {
        return false;
    }
    const std::string_view stem = lower.substr(0, lower.size() - 3);
    if (stem.ends_with('i')) { // occupieth, lieth
        const std::size_t keep = stem.size() - 1;
        return common_base(engine, with_last(stem, keep, 'y'), SHORTEST_OLD_VERB) ||
               common_base(engine, with_last(stem, stem.size(), 'e'), SHORTEST_OLD_VERB);
    }
    // The stem itself of some length: ben + e is no verb of beneth.
    if (stem.size() < SHORTEST_AFFIX_BASE) {
        return false;
    }
    if (common_base(engine, stem) || common_base(engine, with_last(stem, stem.size(), 'e'))) {
        return true;
    }
    const std::size_t n = stem.size();
    return n >= 2 && stem[n - 1] == stem[n - 2] && common_base(engine, stem.substr(0, n - 1));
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

// A word of three letters or more without a vowel is an abbreviation (gpg,
// smp, wrt, ldd) unless its fix is one of the commonest words, where a
// vowel's key slipped (thw, wzs, hsd).
constexpr std::size_t SHORTEST_ABBREVIATION = 3;
constexpr std::uint16_t LOWEST_VOWEL_SLIP_SCORE = 550;

bool abbreviation(const Engine& engine, std::string_view typed, std::string_view fix) {
    if (typed.size() < SHORTEST_ABBREVIATION ||
        typed.find_first_of("aeiouy") != std::string_view::npos) {
        return false;
    }
    const std::optional<std::uint16_t> score = word_score(engine, fix);
    return !score || *score < LOWEST_VOWEL_SLIP_SCORE;
}

// A fix two or more edits away is taken only this far ahead of the next
// candidate (twice the lead the decision asks of a writing error).
constexpr double FAR_FIX_LEAD = 2.0;
// A word of three letters has many words one slip away: its fix needs a
// larger lead than the keyboard's 0.6.
constexpr std::size_t SHORT_WORD = 3;
constexpr double SHORT_WORD_LEAD = 0.8;

// The decision's own lead: its best contender (the fix) over the second,
// the best two ranked words and the best two splits competing as there;
// exact below the larger of the two leads asked, at least that otherwise.
double decision_lead(const Engine& engine, std::string_view lower) {
    return detail::contenders_lead(
        detail::best_candidates_within(engine, lower, std::max(FAR_FIX_LEAD, SHORT_WORD_LEAD)),
        split_candidates(engine, lower));
}

// One slip of the keyboard: a neighbouring key, a swap, a doubled or left-out
// letter, a vowel for a vowel, a neighbour typed as well; not a far key or a
// stray letter, and never two slips.
constexpr double LARGEST_NEAR_SLIP = 2.4;
// Words of up to this many letters are fixed only one such slip away: two
// slips leave too little of the word to know it by.
constexpr std::size_t SHORTEST_WITHOUT_SLIP_TEST = 4;

std::string anchored(std::string_view word) {
    std::string text;
    text.reserve(word.size() + 2);
    text.push_back('^');
    text.append(word);
    text.push_back('$');
    return text;
}

bool one_near_slip(const Engine& engine, std::string_view lower, std::string_view fix) {
    return typing_cost(engine, anchored(lower), anchored(fix), CostModel::Keyboard, 1) <=
           LARGEST_NEAR_SLIP;
}

// A split is typed only where the two words read as two: one is a word of
// grammar (the, of, is), or the pair is common, or both words are long. Two
// content words run together, however common each is, are mostly a compound
// the word list lacks (logfile, manpages, makefiles, gameplay, shellcheck).
constexpr double COMMON_SPLIT_PAIR = 1.9;
constexpr std::size_t LONG_SPLIT_PART = 5;
constexpr std::size_t LONG_SPLIT = 12;
// A particle's partner must be this common to stand apart (outof, upto).
constexpr std::uint16_t COMMON_SPLIT_PART = 600;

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

// A line that already holds this many words the engine does not know, among
// its last UNKNOWN_WINDOW words, is in another language, a dialect or a
// jargon: its next unknown word is most likely one more of them.
constexpr std::size_t UNKNOWN_WINDOW = 8;
constexpr std::size_t UNKNOWN_ON_LINE = 3;

// Whether a token of the context is a word the engine does not know: letters
// and apostrophes, with the punctuation around it left out; a letter beyond
// ASCII makes it a foreign word. Tokens with digits, symbols or marks inside
// are no words.
enum class TokenKind { NoWord, Known, Unknown };

TokenKind token_kind(const Engine& engine, std::string_view token) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < token.size();) {
        const unicode::Decoded c = unicode::decode_utf8(token.substr(at));
        points.push_back(c.valid ? c.code_point : unicode::REPLACEMENT_CHARACTER);
        at += c.length;
    }
    const auto first = std::find_if(points.begin(), points.end(), is_word_letter);
    if (first == points.end()) {
        return TokenKind::NoWord;
    }
    const auto last = std::find_if(points.rbegin(), points.rend(), is_word_letter).base();
    bool foreign = false;
    std::string lower;
    for (auto it = first; it != last; ++it) {
        const char32_t c = *it;
        if (c == U'\'') {
            lower.push_back('\'');
        } else if (c < 0x80 && is_word_letter(c)) {
            lower.push_back(static_cast<char>(c <= U'Z' ? c - U'A' + U'a' : c));
        } else if (is_word_letter(c)) {
            foreign = true;
        } else {
            return TokenKind::NoWord;
        }
    }
    if (foreign) {
        return TokenKind::Unknown;
    }
    return is_known_word(engine, lower) ? TokenKind::Known : TokenKind::Unknown;
}

bool line_of_unknown_words(const Engine& engine, std::optional<std::string_view> context) {
    if (!context) {
        return false;
    }
    std::string_view line = *context;
    if (const std::size_t end = line.rfind('\n'); end != std::string_view::npos) {
        line = line.substr(end + 1);
    }
    std::size_t words = 0;
    std::size_t unknown = 0;
    std::size_t end = line.size();
    while (end > 0 && words < UNKNOWN_WINDOW) {
        const std::size_t space = line.find_last_of(" \t", end - 1);
        const std::size_t start = space == std::string_view::npos ? 0 : space + 1;
        const TokenKind kind = token_kind(engine, line.substr(start, end - start));
        if (kind != TokenKind::NoWord) {
            ++words;
            unknown += kind == TokenKind::Unknown ? 1 : 0;
        }
        if (space == std::string_view::npos) {
            break;
        }
        end = space;
    }
    return unknown >= UNKNOWN_ON_LINE;
}

// Particles that lead compounds (upvote, outweird, backrubs, overthinkers):
// before a content word they are one word with it.
constexpr std::array<std::string_view, 7> COMPOUND_PARTICLES = {"back", "down",  "off", "out",
                                                                "over", "under", "up"};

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

bool grammar_word(std::string_view word) {
    return std::binary_search(GRAMMAR_WORDS.begin(), GRAMMAR_WORDS.end(), word);
}

bool split_reads_as_two(const SplitCandidate& split) {
    if (std::find(COMPOUND_PARTICLES.begin(), COMPOUND_PARTICLES.end(), split.first) !=
            COMPOUND_PARTICLES.end() &&
        split.second_score < COMMON_SPLIT_PART) {
        return false;
    }
    return grammar_word(split.first) || grammar_word(split.second) ||
           split.score >= COMMON_SPLIT_PAIR ||
           std::min(split.first.size(), split.second.size()) >= LONG_SPLIT_PART ||
           split.first.size() + split.second.size() >= LONG_SPLIT;
}

} // namespace

Caution caution(const Engine& engine, std::string_view lower, bool capitalised,
                const FixDecision& decision, std::optional<std::string_view> context) {
    if (!decision.fix) {
        return Caution::None;
    }
    if (tagged(context)) {
        return Caution::Tagged;
    }
    // What a contraction rule types is the specified spelling of the word.
    if (decision.reason == FixReason::Contraction) {
        return Caution::None;
    }
    const std::string fix = letters_of(*decision.fix);
    if (drawn_out(lower, fix)) {
        return Caution::DrawnOut;
    }
    if (affixed_word(engine, lower)) {
        return Caution::Affixed;
    }
    if (possessive_dropped(lower, *decision.fix)) {
        return Caution::Possessive;
    }
    if (stem_changed(lower, *decision.fix)) {
        return Caution::BeforeApostrophe;
    }
    if (old_third_person(engine, lower) || elided_e(lower, *decision.fix)) {
        return Caution::OldForm;
    }
    if (line_of_unknown_words(engine, context)) {
        return Caution::UnknownLine;
    }
    if (decision.reason == FixReason::Split) {
        if (in_hyphenated_word(context)) {
            return Caution::CompoundSplit;
        }
        const std::vector<SplitCandidate> splits = split_candidates(engine, lower);
        if (!splits.empty() && !split_reads_as_two(splits.front())) {
            return Caution::CompoundSplit;
        }
        return Caution::None;
    }
    const std::string typed = letters_of(lower);
    if ((capitalised || typed.size() <= SHORTEST_WITHOUT_SLIP_TEST ||
         typed.front() != fix.front()) &&
        !one_near_slip(engine, lower, *decision.fix)) {
        return Caution::NotOneSlip;
    }
    if (abbreviation(engine, typed, fix)) {
        return Caution::Abbreviation;
    }
    const bool far = far_apart(typed, fix);
    if (far && letters_dropped(typed, fix)) {
        return Caution::LettersDropped;
    }
    if (far || typed.size() == SHORT_WORD) {
        const double lead =
            decision.lead && std::max(FAR_FIX_LEAD, SHORT_WORD_LEAD) <= LEAD_EXACT_BELOW
                ? *decision.lead
                : decision_lead(engine, lower);
        if (far && lead < FAR_FIX_LEAD) {
            return Caution::FarFix;
        }
        if (typed.size() == SHORT_WORD && lead < SHORT_WORD_LEAD) {
            return Caution::ShortWord;
        }
    }
    return Caution::None;
}

} // namespace pellix
