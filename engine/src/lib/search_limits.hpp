// The fixed limits and weights of the candidate search and of the decision.
#pragma once

#include <cstddef>

namespace pellix::detail {

inline constexpr std::size_t LONGEST_SEARCHED_WORD = 32;
inline constexpr std::size_t SHORTEST_SEARCHED_WORD = 3;
inline constexpr std::size_t LARGEST_LENGTH_DIFFERENCE = 3;
inline constexpr double DISTANCE_WEIGHT = 1.5;        // per unit of distance, preliminary score
inline constexpr std::size_t ORTHOGRAPHY_SCORED = 50; // leading preliminary entries priced
inline constexpr double ORTHOGRAPHY_PENALTY = 1.0;    // added to the orthography cost
inline constexpr unsigned LOWEST_FIX_SCORE = 250;     // word score a fix needs
inline constexpr double KEYBOARD_LEAD = 0.6;          // lead needed when the keyboard explains
inline constexpr double ORTHOGRAPHY_LEAD = 1.0;       // lead needed otherwise

// Word scores are log10 occurrences per 10^9 words in hundredths, so two
// words drawn independently score (a + b) / 100 - 9 as a pair.
inline constexpr double WORD_SCALE = 9.0;
// The lowest score of a split that may be typed. Below it lie mostly
// compounds the word list lacks (spinlocks, cypherpunks): they are left as
// typed, at the price of some rare pairs typed without their space.
inline constexpr double LOWEST_SPLIT_SCORE = -1.5;

// Largest alignment distance of a candidate for a typed word of `length` bytes.
constexpr int distance_limit(std::size_t length) {
    return length <= 4 ? 2 : length <= 7 ? 3 : 4;
}

// The Levenshtein pre-filter lets one more unit through.
constexpr int prefilter_limit(std::size_t length) {
    return distance_limit(length) + 1;
}

// Operations the keyboard model may use.
constexpr int keyboard_operation_limit(std::size_t length) {
    return length <= 5 ? 1 : 2;
}

} // namespace pellix::detail
