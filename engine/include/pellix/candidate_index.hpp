// File: pellix/candidate_index.hpp
// The candidate list regrouped for the search: the candidates of each byte
// length together, highest word score first, each with a letter signature
// from which a lower bound on its distance to a typed word takes a few bit
// operations. Built once from the candidate list. The engine can hold one,
// so this header does not depend on the engine's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pellix {

struct CandidateEntry;

// Candidates longer than this are never within reach of a searched word.
inline constexpr std::size_t LONGEST_INDEXED_CANDIDATE = 35;

// A word's letters as bits: bit b (0-25 for a-z, 26 for the apostrophe, 27
// for any other byte) when the word holds that letter at least once, bit
// 28 + b when it holds it at least twice; bits 56-63 count the bits set below.
using LetterSignature = std::uint64_t;

inline constexpr LetterSignature SIGNATURE_LETTERS = (LetterSignature{1} << 56) - 1;

LetterSignature letter_signature(std::string_view word);

// The signatures of a block of 64 entries, bit-sliced: planes[b] holds bit b
// of every entry's signature (entry i of the block in bit i), b < 56, and
// planes[56 + k] bit k of every entry's count of signature bits. Tested this
// way, a whole block takes one operation per plane instead of one popcount
// per entry.
inline constexpr std::size_t SIGNATURE_BLOCK = 64;
inline constexpr std::size_t COUNT_PLANES = 6;
struct SignatureBlock {
    std::array<std::uint64_t, 56 + COUNT_PLANES> planes{};
};

// The candidates of one length n, by word score (highest first), equal scores
// in list order. The arrays run in parallel (the signature blocks cover the
// entries 64 at a time, unused bits zero); `words` holds the n bytes of each
// word back to back, so that the distances read memory in order.
struct CandidateLengthGroup {
    std::vector<std::uint32_t> positions; // in the candidate list
    std::vector<std::uint16_t> scores;
    std::vector<SignatureBlock> signature_blocks;
    std::vector<char> words;
};

struct CandidateIndex {
    std::array<CandidateLengthGroup, LONGEST_INDEXED_CANDIDATE + 1> by_length;
};

CandidateIndex build_candidate_index(std::span<const CandidateEntry> candidates);

} // namespace pellix
