// The cheapest test of the candidate search: a lower bound on the alignment
// distance from the letter signatures alone, for a block of 64 candidates at
// once.
#pragma once

#include "pellix/candidate_index.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellix::detail {

// The typed word's side of the test, worked out once per search: its
// signature bits.
struct TypedSignature {
    std::array<std::uint8_t, 56> bits{};
    std::size_t count = 0;
};

TypedSignature typed_signature(LetterSignature typed);

// For each of two blocks (the same one twice where only one is wanted), bit
// i of passes[j] is set for each entry i of blocks[j] where the typed word
// has at most `most_missing` signature bits the candidate lacks and the
// candidate at most `most_extra` bits the typed word lacks. Both limits must
// lie in 0-7; unused entries of a block have no bits and may pass.
inline constexpr std::size_t PAIR = 2;
void signature_passes(const SignatureBlock* const (&blocks)[PAIR], const TypedSignature& typed,
                      int most_missing, int most_extra, std::uint64_t (&passes)[PAIR]);

} // namespace pellix::detail
