// The first half of the candidate search: which candidates are close enough
// to the typed word to be ranked, and at what alignment distance.
#pragma once

#include "pellix/candidate_index.hpp"
#include "pellix/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace pellix::detail {

struct CandidateHit {
    std::uint32_t position = 0; // in the candidate list
    int distance = 0;           // optimal string alignment distance
};

inline constexpr std::size_t EVERY_PLACE = std::numeric_limits<std::size_t>::max();

// The candidates within reach of the word, in candidate-list order: length
// within 3 of the word's, Levenshtein distance within prefilter_limit and
// alignment distance within distance_limit. Those farther than the keyboard
// operation limit are kept only while they can still be among the first
// `preliminary_places` of the preliminary order (word score / 100 minus 1.5
// per unit of distance); the others could never be priced. A word longer than
// 32 bytes has none.
std::vector<CandidateHit> scan_candidates(const CandidateIndex& index, std::string_view word,
                                          std::size_t preliminary_places = EVERY_PLACE);

} // namespace pellix::detail
