// The first half of the candidate search: which candidates are close enough
// to the typed word to be ranked, and at what alignment distance.
#pragma once

#include "pellix/candidate_index.hpp"
#include "pellix/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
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

// A lower bound of the final score of a near candidate (within the keyboard
// operation limit) at this position and distance.
using NearScore = std::function<double(std::uint32_t position, int distance)>;

// How candidates may be left out when only the best candidate and those
// within `lead` of it matter. A far candidate (beyond the keyboard operation
// limit) of word score S at distance D scores at most S / 100 less the
// orthography penalty and `per_distance` times D; a near one different from
// the typed word at most S / 100 less `near_final_drop`, and in the
// preliminary order at most S / 100 less `near_preliminary_drop`.
struct DecisionCut {
    NearScore near_score;
    double lead = 0.0;
    double per_distance = 0.0;
    double near_final_drop = 0.0;
    double near_preliminary_drop = 0.0;
};

// Where a scan was cut short: the highest word score of those left
// unscanned, or none when every one was scanned.
inline constexpr int NOTHING_LEFT = -1;

// What a scan cut short left out: near candidates of word scores up to
// `near`, and others, each with a final score of at most `cut_final` and a
// preliminary score of at most `cut_preliminary` (minus infinity: none).
struct ScanLeft {
    int near = NOTHING_LEFT;
    double cut_final = -std::numeric_limits<double>::infinity();
    double cut_preliminary = -std::numeric_limits<double>::infinity();
};

// The hits of a scan cut short, in candidate-list order, and what it left out.
struct ScanResult {
    std::vector<CandidateHit> hits;
    ScanLeft left;
};

// scan_candidates, except that the near candidates are looked for only while
// they could still be among the first `preliminary_places` of the preliminary
// order (a near candidate different from the word scores at most word score /
// 100 - 1.5 there). The ones left unscanned would not be priced; their final
// score is at most their word score / 100 less the cheapest keyboard step,
// which is what a caller needs to know that none of them matters: the
// highest of their word scores is left.near.
ScanResult scan_leading_candidates(const CandidateIndex& index, std::string_view word,
                                   std::size_t preliminary_places);

// scan_leading_candidates, except that candidates are looked for only while
// they could still score within the cut's lead of the best lower bound of
// the near candidates found, so within that lead of the best final score.
ScanResult scan_best_candidates(const CandidateIndex& index, std::string_view word,
                                std::size_t preliminary_places, const DecisionCut& cut);

} // namespace pellix::detail
