// The ranking behind rank_candidates_detailed and the decision: on a given
// candidate index, and cut to the leading entries of the final order (the
// decision needs only two, which saves pricing most of the others).
#pragma once

#include "candidate_scan.hpp"
#include "pellix/candidate_index.hpp"
#include "pellix/correct.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace pellix::detail {

// The first `leading` entries of the full ranking, exactly as it has them
// (EVERY_PLACE for all). The engine's candidate list must be the one the
// index was built from.
std::vector<CandidateDetail> rank_with_index(const Engine& engine, const CandidateIndex& index,
                                             std::string_view word, std::size_t leading);

// A second ranking asked of rank_within_lead: for `lead`, made only where
// `wanted` holds for the first ranking (not empty; then into `result`, else
// left empty). It reuses the first one's scan where what that left out
// cannot matter.
struct WiderLead {
    double lead = 0.0;
    std::function<bool(const std::vector<CandidateDetail>& first)> wanted;
    std::optional<std::vector<CandidateDetail>>* result = nullptr;
};

// What the decision needs of the ranking, found with less of the scan: the
// full ranking's first entry, exactly, and its second where that is within
// the first entry's lead (KEYBOARD_LEAD when the keyboard explains it,
// ORTHOGRAPHY_LEAD otherwise) or within `lead`, whichever is larger. Where
// the full ranking's second entry is not within that lead, the second entry
// given may be missing or another entry that is not within it either. Empty
// when the full ranking is.
std::vector<CandidateDetail> rank_within_lead(const Engine& engine, const CandidateIndex& index,
                                              std::string_view word, double lead,
                                              const WiderLead* wider = nullptr);

// rank_within_lead with no lead of its own, on the engine's own index.
std::vector<CandidateDetail> best_candidates(const Engine& engine, std::string_view word,
                                             const WiderLead* wider = nullptr);

// rank_within_lead on the engine's own index.
std::vector<CandidateDetail> best_candidates_within(const Engine& engine, std::string_view word,
                                                    double lead);

// The lead of the best of what a decision weighs (the best two ranked words
// and the best two splits) over the next; infinite with fewer than two.
double contenders_lead(const std::vector<CandidateDetail>& ranked,
                       const std::vector<SplitCandidate>& splits);

// rank_with_index on the engine's own index.
std::vector<CandidateDetail> rank_leading(const Engine& engine, std::string_view word,
                                          std::size_t leading);

} // namespace pellix::detail
