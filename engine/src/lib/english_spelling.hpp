// The chosen English variety inside the decision: the spellings of one word
// among the ranked candidates compete as one.
#pragma once

#include "pellix/correct.hpp"

#include <vector>

namespace pellix::detail {

// Where the engine has a variety other than American: each candidate that is
// a spelling of a group takes the score of its word over all its spellings,
// a later spelling of the same word is dropped, and the list is in score
// order again. The candidates keep the spelling they were priced as; the
// fix is written in the variety's (spelled_in_variety). Nothing changes for
// American.
void merge_spellings(const Engine& engine, std::vector<CandidateDetail>& ranked);

} // namespace pellix::detail
