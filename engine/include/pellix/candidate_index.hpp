// The candidate list regrouped for the search: the candidates of each byte
// length together, highest word score first, each with a letter signature
// from which a lower bound on its distance to a typed word takes a few bit
// operations. Made from the candidate list when the program is built (or at
// start-up, for other texts). The engine holds one, so this header does not
// depend on the engine's.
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
// word back to back, so that the distances read memory in order. Views: into
// the engine's prebuilt tables, or into a BuiltCandidateIndex.
struct CandidateLengthGroup {
    std::span<const std::uint32_t> positions; // in the candidate list
    std::span<const std::uint16_t> scores;
    std::span<const SignatureBlock> signature_blocks;
    std::string_view words;
};

struct CandidateIndex {
    std::array<CandidateLengthGroup, LONGEST_INDEXED_CANDIDATE + 1> by_length;
};

// Where the group of one length lies in the arrays of all groups.
struct CandidateGroupExtent {
    std::uint32_t first = 0; // entry, of positions and scores
    std::uint32_t count = 0;
    std::uint32_t first_block = 0;
    std::uint32_t first_byte = 0; // of words
};

// The arrays of every group, one length after the other.
struct CandidateIndexArrays {
    std::vector<std::uint32_t> positions;
    std::vector<std::uint16_t> scores;
    std::vector<SignatureBlock> signature_blocks;
    std::vector<char> words;
    std::array<CandidateGroupExtent, LONGEST_INDEXED_CANDIDATE + 1> extents{};
};

// The groups of arrays laid out as `extents` says; the caller has checked
// that each extent lies within its arrays.
CandidateIndex
view_candidate_index(std::span<const CandidateGroupExtent, LONGEST_INDEXED_CANDIDATE + 1> extents,
                     const std::uint32_t* positions, const std::uint16_t* scores,
                     const SignatureBlock* blocks, const char* words);

CandidateIndexArrays candidate_index_arrays(std::span<const CandidateEntry> candidates);

// An index with its arrays. Move-only: the index views the arrays, whose
// buffers a move keeps.
struct BuiltCandidateIndex {
    CandidateIndexArrays arrays;
    CandidateIndex index;

    BuiltCandidateIndex() = default;
    BuiltCandidateIndex(const BuiltCandidateIndex&) = delete;
    BuiltCandidateIndex& operator=(const BuiltCandidateIndex&) = delete;
    BuiltCandidateIndex(BuiltCandidateIndex&&) = default;
    BuiltCandidateIndex& operator=(BuiltCandidateIndex&&) = default;
    ~BuiltCandidateIndex() = default;
};

BuiltCandidateIndex build_candidate_index(std::span<const CandidateEntry> candidates);

} // namespace pellix
