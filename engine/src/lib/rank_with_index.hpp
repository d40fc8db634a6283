// The ranking behind rank_candidates_detailed and the decision: on a given
// candidate index, and cut to the leading entries of the final order (the
// decision needs only two, which saves pricing most of the others).
#pragma once

#include "candidate_scan.hpp"
#include "pellix/candidate_index.hpp"
#include "pellix/correct.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace pellix::detail {

// The first `leading` entries of the full ranking, exactly as it has them
// (EVERY_PLACE for all). The engine's candidate list must be the one the
// index was built from.
std::vector<CandidateDetail> rank_with_index(const Engine& engine, const CandidateIndex& index,
                                             std::string_view word, std::size_t leading);

// What the decision needs of the ranking, found with less of the scan: the
// full ranking's first entry, exactly, and its second where that is within
// the first entry's lead (KEYBOARD_LEAD when the keyboard explains it,
// ORTHOGRAPHY_LEAD otherwise). Where the full ranking's second entry is not
// within that lead, the second entry given may be missing or another entry
// that is not within it either. Empty when the full ranking is.
std::vector<CandidateDetail> rank_for_decision(const Engine& engine, const CandidateIndex& index,
                                               std::string_view word);

// rank_for_decision, with the second entry exact wherever it is within
// `lead` of the first as well: what a caller needs that asks whether the
// first entry leads by less than `lead`.
std::vector<CandidateDetail> rank_within_lead(const Engine& engine, const CandidateIndex& index,
                                              std::string_view word, double lead);

// The same on the engine's own index.
std::vector<CandidateDetail> best_candidates(const Engine& engine, std::string_view word);

// rank_within_lead on the engine's own index.
std::vector<CandidateDetail> best_candidates_within(const Engine& engine, std::string_view word,
                                                    double lead);

// rank_with_index on the engine's own index.
std::vector<CandidateDetail> rank_leading(const Engine& engine, std::string_view word,
                                          std::size_t leading);

} // namespace pellix::detail
