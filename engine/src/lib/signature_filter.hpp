// The cheapest test of the candidate search: a lower bound on the alignment
// distance from the letter signatures alone, for up to 64 candidates at once.
#pragma once

#include "pellix/candidate_index.hpp"

#include <cstddef>
#include <cstdint>

namespace pellix::detail {

// Bit i is set for each entry i of signatures[0, count), count at most 64,
// where the typed word has at most `most_missing` signature bits the
// candidate lacks and the candidate at most `most_extra` bits the typed word
// lacks. Both limits must be non-negative.
std::uint64_t signature_passes(const LetterSignature* signatures, std::size_t count,
                               LetterSignature typed, int most_missing, int most_extra);

} // namespace pellix::detail
