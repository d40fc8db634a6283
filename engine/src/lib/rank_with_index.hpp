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

// The same on the engine's own index.
std::vector<CandidateDetail> rank_leading(const Engine& engine, std::string_view word,
                                          std::size_t leading);

} // namespace pellix::detail
