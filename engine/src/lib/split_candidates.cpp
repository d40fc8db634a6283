// Reading a typed word as two words run together: every split point whose
// two sides are plausible words, scored as the pair's frequency less the cost
// of the missed space, so that a split and a one-word candidate compare
// directly.
#include "learned_store.hpp"
#include "pellix/correct.hpp"
#include "search_limits.hpp"
#include "text_parse.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace pellix {

namespace {

// The score a part counts with, or nothing when it is no plausible word on
// its own.
std::optional<std::uint16_t> part_score(const Engine& engine, std::string_view part) {
    // Every letter is in the word list; only these two stand alone.
    if (part.size() == 1 && part != "a" && part != "i") {
        return std::nullopt;
    }
    // Without a vowel it is an abbreviation (th, mr, tv), not a word typed in
    // full.
    if (part.find_first_of("aeiouy") == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint16_t> score = word_score(engine, part);
    if (!score) {
        return std::nullopt;
    }
    if (detail::admits_candidate(part, *score)) {
        return score;
    }
    // The user insists a learned word is a word, however rare.
    if (detail::is_learned_word(engine, part)) {
        return static_cast<std::uint16_t>(std::max<unsigned>(*score, detail::LOWEST_FIX_SCORE));
    }
    return std::nullopt;
}

// "a" before a vowel and "an" before a consonant are not English: such a
// pair is a typo of one word ("aand", "anlong"), not two run together. The
// letters u (a unit, an umbrella) and h (a house, an hour) go either way.
bool articles_agree(std::string_view first, std::string_view second) {
    const char next = second.front();
    const bool vowel = next == 'a' || next == 'e' || next == 'i' || next == 'o';
    const bool either = next == 'u' || next == 'h';
    if (first == "a") {
        return !vowel;
    }
    if (first == "an") {
        return vowel || either;
    }
    return true;
}

// Prefixes and suffixes that are words of their own too, but that mostly
// build a longer word that the word list may lack (metasyntactic, dogless,
// hackerdom): such a typed word is one word, not two run together.
constexpr std::array<std::string_view, 31> WORD_FORMING_PREFIXES = {
    "anti", "auto",  "counter", "cyber", "fore", "hyper", "inter",  "macro",
    "mega", "meta",  "micro",   "mid",   "mini", "mono",  "multi",  "neo",
    "non",  "para",  "poly",    "post",  "pre",  "proto", "pseudo", "semi",
    "sub",  "super", "techno",  "tele",  "tri",  "ultra", "uni"};
constexpr std::array<std::string_view, 12> WORD_FORMING_SUFFIXES = {
    "dom", "er", "ers", "ful", "hood", "ing", "ism", "ist", "less", "ness", "ward", "wards"};

bool forms_one_word(std::string_view first, std::string_view second) {
    return std::find(WORD_FORMING_PREFIXES.begin(), WORD_FORMING_PREFIXES.end(), first) !=
               WORD_FORMING_PREFIXES.end() ||
           std::find(WORD_FORMING_SUFFIXES.begin(), WORD_FORMING_SUFFIXES.end(), second) !=
               WORD_FORMING_SUFFIXES.end();
}

} // namespace

std::vector<SplitCandidate> split_candidates(const Engine& engine, std::string_view word) {
    std::vector<SplitCandidate> splits;
    if (word.size() < detail::SHORTEST_SEARCHED_WORD ||
        word.size() > detail::LONGEST_SEARCHED_WORD || contraction_replacement(engine, word) ||
        is_known_word(engine, word)) {
        return splits;
    }
    for (std::size_t at = 1; at < word.size(); ++at) {
        const std::string_view first = word.substr(0, at);
        const std::string_view second = word.substr(at);
        const std::optional<std::uint16_t> first_score = part_score(engine, first);
        if (!first_score) {
            continue;
        }
        const std::optional<std::uint16_t> second_score = part_score(engine, second);
        if (!second_score || !articles_agree(first, second) || forms_one_word(first, second)) {
            continue;
        }
        const double score =
            (*first_score + *second_score) / 100.0 - detail::WORD_SCALE - MISSED_SPACE_COST;
        splits.push_back({first, second, *first_score, *second_score, score});
    }
    std::stable_sort(
        splits.begin(), splits.end(),
        [](const SplitCandidate& a, const SplitCandidate& b) { return a.score > b.score; });
    return splits;
}

std::string split_text(const SplitCandidate& split) {
    std::string text;
    text.reserve(split.first.size() + 1 + split.second.size());
    auto append = [&](std::string_view part) {
        text.append(part == "i" ? std::string_view("I") : part);
    };
    append(split.first);
    text.push_back(' ');
    append(split.second);
    return text;
}

} // namespace pellix
