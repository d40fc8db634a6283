// Bounded edit distances for the candidate filters, bit-parallel over the
// typed word (at most 32 bytes, one bit per byte): Levenshtein distance by
// Myers' algorithm in Hyyrö's formulation, and the optimal string alignment
// distance (adjacent transpositions count one) by Hyyrö's extension of it.
// The typed word's match masks are built once and reused for every candidate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pellix::detail {

inline constexpr int LONGEST_PATTERN = 32;

// Bit i of masks[c] is set when byte i of the word is c.
struct DistancePattern {
    std::array<std::uint32_t, 256> masks{};
    std::uint32_t last_bit = 0; // the bit of the word's last byte
    int length = 0;
};

// Words longer than 32 bytes are cut to 32; callers never pass them.
DistancePattern make_distance_pattern(std::string_view word);

// Levenshtein distance between the pattern's word and `text` when it is at
// most `limit`; otherwise some value above `limit`.
int bounded_levenshtein(const DistancePattern& pattern, std::string_view text, int limit);

// Optimal string alignment distance (Levenshtein plus swaps of two adjacent
// bytes, no byte edited twice) when it is at most `limit`; otherwise some
// value above `limit`.
int bounded_osa_distance(const DistancePattern& pattern, std::string_view text, int limit);

// The exact alignment distances of LANES texts of one length `n` at once,
// one per SIMD lane where the processor has SSE2. There is no early exit:
// with four lanes the test for it costs more than it saves.
inline constexpr std::size_t LANES = 4;
void osa_distances(const DistancePattern& pattern, const char* const (&texts)[LANES], int n,
                   int (&distances)[LANES]);

// The same for twice as many texts in 16-bit lanes, for a pattern of at most
// 16 bytes: most typed words, and the lanes cost about what four do.
inline constexpr std::size_t WIDE_LANES = 8;
inline constexpr int LONGEST_WIDE_PATTERN = 16;
void osa_distances_wide(const DistancePattern& pattern, const char* const (&texts)[WIDE_LANES],
                        int n, int (&distances)[WIDE_LANES]);

// The same for sixteen texts, in one AVX2 register where the processor has
// that extension (else as two calls of eight); widest_lanes_pay() tells
// whether it does, so that a caller gathers that many texts only then.
inline constexpr std::size_t WIDEST_LANES = 16;
bool widest_lanes_pay();
void osa_distances_widest(const DistancePattern& pattern, const char* const (&texts)[WIDEST_LANES],
                          int n, int (&distances)[WIDEST_LANES]);

} // namespace pellix::detail
