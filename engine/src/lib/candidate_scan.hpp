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

// Where a scan for near candidates was cut short: the highest word score of
// those left unscanned, or none when every one was scanned.
inline constexpr int NOTHING_LEFT = -1;

// scan_candidates, except that the near candidates are looked for only while
// they could still be among the first `preliminary_places` of the preliminary
// order (a near candidate different from the word scores at most word score /
// 100 - 1.5 there). The ones left unscanned would not be priced; their final
// score is at most their word score / 100 less the cheapest keyboard step,
// which is what a caller needs to know that none of them matters.
std::vector<CandidateHit> scan_leading_candidates(const CandidateIndex& index,
                                                  std::string_view word,
                                                  std::size_t preliminary_places,
                                                  int& highest_left);

} // namespace pellix::detail
