// Bit-parallel bounded edit distances. Column j of the distance matrix D
// (rows: pattern bytes, columns: text bytes) is kept as its vertical deltas:
// vp marks the rows i where D[i][j] - D[i-1][j] = +1, vn those where it is -1.
// The distance is followed along the last row. Names follow Hyyrö's papers.
#include "distance_filters.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// PELLIX_SCALAR builds the portable path, as a processor without SSE2 runs it.
#if !defined(PELLIX_SCALAR) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define PELLIX_DISTANCE_SSE2 1
// Sixteen lanes in AVX2 registers, compiled for that extension alone and
// used where the processor has it.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define PELLIX_DISTANCE_AVX2 1
#endif
#endif

namespace pellix::detail {

DistancePattern make_distance_pattern(std::string_view word) {
    DistancePattern pattern;
    const std::size_t length = std::min<std::size_t>(word.size(), LONGEST_PATTERN);
    for (std::size_t i = 0; i < length; ++i) {
        pattern.masks[static_cast<unsigned char>(word[i])] |= std::uint32_t{1} << i;
    }
    pattern.length = static_cast<int>(length);
    pattern.last_bit = length == 0 ? 0 : std::uint32_t{1} << (length - 1);
    return pattern;
}

namespace {

// One implementation for both distances; the transposition term is the only
// difference.
template <bool WITH_TRANSPOSITIONS>
int bounded_distance(const DistancePattern& pattern, std::string_view text, int limit) {
    const int n = static_cast<int>(text.size());
    if (std::abs(n - pattern.length) > limit) {
        return limit + 1;
    }
    if (pattern.length == 0) {
        return n;
    }
    // Column 0 is 0, 1, ..., m: every vertical delta starts at +1.
    std::uint32_t vp = ~std::uint32_t{0};
    std::uint32_t vn = 0;
    std::uint32_t d0 = 0;      // diagonal zero-deltas of the previous column
    std::uint32_t pm_last = 0; // match mask of the previous text byte
    int score = pattern.length;
    for (int j = 0; j < n; ++j) {
        const std::uint32_t pm = pattern.masks[static_cast<unsigned char>(text[j])];
        std::uint32_t tr = 0;
        if constexpr (WITH_TRANSPOSITIONS) {
            // A swap of pattern bytes i-1, i with text bytes j-1, j reaches
            // D[i][j] from D[i-2][j-2] + 1; it helps only where the diagonal
            // step into the previous column was not already free.
            tr = ((~d0 & pm) << 1) & pm_last;
        }
        d0 = (((pm & vp) + vp) ^ vp) | pm | vn | tr;
        std::uint32_t hp = vn | ~(d0 | vp);
        std::uint32_t hn = d0 & vp;
        score += static_cast<int>((hp & pattern.last_bit) != 0) -
                 static_cast<int>((hn & pattern.last_bit) != 0);
        // Row 0 is D[0][j] = j: its horizontal delta is always +1.
        hp = (hp << 1) | 1;
        hn <<= 1;
        vp = hn | ~(d0 | hp);
        vn = hp & d0;
        pm_last = pm;
        // Each remaining text byte can lower the last row by at most one.
        if (score - (n - 1 - j) > limit) {
            return limit + 1;
        }
    }
    return score;
}

} // namespace

#if defined(PELLIX_DISTANCE_SSE2)
namespace {

// The lane operations of the SSE2 kernel for one lane width.
struct Lanes32 {
    using Lane = std::int32_t;
    static constexpr std::size_t COUNT = 4;
    static __m128i splat(Lane v) { return _mm_set1_epi32(v); }
    static __m128i add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return _mm_sub_epi32(a, b); }
    static __m128i shift_up(__m128i a) { return _mm_slli_epi32(a, 1); }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi32(a, b); }
    static __m128i gather(const Lane (&v)[COUNT]) { return _mm_set_epi32(v[3], v[2], v[1], v[0]); }
};

// 16-bit lanes: the 32-bit recurrence cut to 16 bits. Carries and shifts only
// move bits upwards, so the bits of a pattern of 16 bytes or fewer come out
// the same.
struct Lanes16 {
    using Lane = std::int16_t;
    static constexpr std::size_t COUNT = 8;
    static __m128i splat(Lane v) { return _mm_set1_epi16(v); }
    static __m128i add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
    static __m128i shift_up(__m128i a) { return _mm_slli_epi16(a, 1); }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi16(a, b); }
    static __m128i gather(const Lane (&v)[COUNT]) {
        return _mm_set_epi16(v[7], v[6], v[5], v[4], v[3], v[2], v[1], v[0]);
    }
};

// The same recurrence as bounded_distance, one text per lane, with no early
// exit. The pattern is not empty.
template <class L>
void lane_distances(const DistancePattern& pattern, const char* const (&texts)[L::COUNT], int n,
                    int (&distances)[L::COUNT]) {
    using Lane = typename L::Lane;
    const __m128i ones = L::splat(-1);
    const __m128i one = L::splat(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i last = L::splat(static_cast<Lane>(pattern.last_bit));
    __m128i vp = ones;
    __m128i vn = zero;
    __m128i d0 = zero;
    __m128i pm_last = zero;
    __m128i score = L::splat(static_cast<Lane>(pattern.length));
    for (int j = 0; j < n; ++j) {
        Lane masks[L::COUNT];
        for (std::size_t lane = 0; lane < L::COUNT; ++lane) {
            masks[lane] =
                static_cast<Lane>(pattern.masks[static_cast<unsigned char>(texts[lane][j])]);
        }
        const __m128i pm = L::gather(masks);
        const __m128i tr = _mm_and_si128(L::shift_up(_mm_andnot_si128(d0, pm)), pm_last);
        const __m128i sum = L::add(_mm_and_si128(pm, vp), vp);
        const __m128i d =
            _mm_or_si128(_mm_or_si128(_mm_xor_si128(sum, vp), pm), _mm_or_si128(vn, tr));
        __m128i hp = _mm_or_si128(vn, _mm_andnot_si128(_mm_or_si128(d, vp), ones));
        __m128i hn = _mm_and_si128(d, vp);
        // +1 where the last row's bit is set in hp, -1 where it is set in hn.
        score = L::add(score, L::add(L::equal(_mm_and_si128(hp, last), zero), one));
        score = L::sub(score, L::add(L::equal(_mm_and_si128(hn, last), zero), one));
        hp = _mm_or_si128(L::shift_up(hp), one);
        hn = L::shift_up(hn);
        vp = _mm_or_si128(hn, _mm_andnot_si128(_mm_or_si128(d, hp), ones));
        vn = _mm_and_si128(hp, d);
        d0 = d;
        pm_last = pm;
    }
    alignas(16) Lane lanes[L::COUNT];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), score);
    for (std::size_t lane = 0; lane < L::COUNT; ++lane) {
        distances[lane] = lanes[lane];
    }
}

} // namespace
#endif

#if defined(PELLIX_DISTANCE_AVX2)
namespace {

// lane_distances with Lanes16 in registers twice as wide. The pattern is not
// empty and has at most 16 bytes.
__attribute__((target("avx2"))) void avx2_distances(const DistancePattern& pattern,
                                                    const char* const (&texts)[WIDEST_LANES], int n,
                                                    int (&distances)[WIDEST_LANES]) {
    const __m256i ones = _mm256_set1_epi16(-1);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i last = _mm256_set1_epi16(static_cast<std::int16_t>(pattern.last_bit));
    __m256i vp = ones;
    __m256i vn = zero;
    __m256i d0 = zero;
    __m256i pm_last = zero;
    __m256i score = _mm256_set1_epi16(static_cast<std::int16_t>(pattern.length));
    for (int j = 0; j < n; ++j) {
        alignas(32) std::int16_t masks[WIDEST_LANES];
        for (std::size_t lane = 0; lane < WIDEST_LANES; ++lane) {
            masks[lane] = static_cast<std::int16_t>(
                pattern.masks[static_cast<unsigned char>(texts[lane][j])]);
        }
        const __m256i pm = _mm256_load_si256(reinterpret_cast<const __m256i*>(masks));
        const __m256i tr =
            _mm256_and_si256(_mm256_slli_epi16(_mm256_andnot_si256(d0, pm), 1), pm_last);
        const __m256i sum = _mm256_add_epi16(_mm256_and_si256(pm, vp), vp);
        const __m256i d = _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(sum, vp), pm),
                                          _mm256_or_si256(vn, tr));
        __m256i hp = _mm256_or_si256(vn, _mm256_andnot_si256(_mm256_or_si256(d, vp), ones));
        __m256i hn = _mm256_and_si256(d, vp);
        score = _mm256_add_epi16(
            score, _mm256_add_epi16(_mm256_cmpeq_epi16(_mm256_and_si256(hp, last), zero), one));
        score = _mm256_sub_epi16(
            score, _mm256_add_epi16(_mm256_cmpeq_epi16(_mm256_and_si256(hn, last), zero), one));
        hp = _mm256_or_si256(_mm256_slli_epi16(hp, 1), one);
        hn = _mm256_slli_epi16(hn, 1);
        vp = _mm256_or_si256(hn, _mm256_andnot_si256(_mm256_or_si256(d, hp), ones));
        vn = _mm256_and_si256(hp, d);
        d0 = d;
        pm_last = pm;
    }
    alignas(32) std::int16_t lanes[WIDEST_LANES];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), score);
    for (std::size_t lane = 0; lane < WIDEST_LANES; ++lane) {
        distances[lane] = lanes[lane];
    }
}

bool processor_has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

} // namespace
#endif

bool widest_lanes_pay() {
#if defined(PELLIX_DISTANCE_AVX2)
    return processor_has_avx2();
#else
    return false;
#endif
}

void osa_distances_widest(const DistancePattern& pattern, const char* const (&texts)[WIDEST_LANES],
                          int n, int (&distances)[WIDEST_LANES]) {
#if defined(PELLIX_DISTANCE_AVX2)
    if (pattern.length != 0 && processor_has_avx2()) {
        avx2_distances(pattern, texts, n, distances);
        return;
    }
#endif
    for (std::size_t half = 0; half < 2; ++half) {
        const char* part[WIDE_LANES];
        for (std::size_t lane = 0; lane < WIDE_LANES; ++lane) {
            part[lane] = texts[WIDE_LANES * half + lane];
        }
        int part_distances[WIDE_LANES];
        osa_distances_wide(pattern, part, n, part_distances);
        for (std::size_t lane = 0; lane < WIDE_LANES; ++lane) {
            distances[WIDE_LANES * half + lane] = part_distances[lane];
        }
    }
}

void osa_distances(const DistancePattern& pattern, const char* const (&texts)[LANES], int n,
                   int (&distances)[LANES]) {
    if (pattern.length == 0) {
        for (int& distance : distances) {
            distance = n;
        }
        return;
    }
#if defined(PELLIX_DISTANCE_SSE2)
    static_assert(LANES == Lanes32::COUNT);
    lane_distances<Lanes32>(pattern, texts, n, distances);
#else
    for (std::size_t lane = 0; lane < LANES; ++lane) {
        // No distance exceeds the longer length, so this limit keeps it exact.
        distances[lane] = bounded_osa_distance(pattern, std::string_view(texts[lane], n),
                                               std::max(n, pattern.length));
    }
#endif
}

void osa_distances_wide(const DistancePattern& pattern, const char* const (&texts)[WIDE_LANES],
                        int n, int (&distances)[WIDE_LANES]) {
#if defined(PELLIX_DISTANCE_SSE2)
    if (pattern.length == 0) {
        for (int& distance : distances) {
            distance = n;
        }
        return;
    }
    static_assert(WIDE_LANES == Lanes16::COUNT);
    lane_distances<Lanes16>(pattern, texts, n, distances);
#else
    for (std::size_t half = 0; half < 2; ++half) {
        const char* const part[LANES] = {texts[4 * half], texts[4 * half + 1], texts[4 * half + 2],
                                         texts[4 * half + 3]};
        int part_distances[LANES];
        osa_distances(pattern, part, n, part_distances);
        for (std::size_t lane = 0; lane < LANES; ++lane) {
            distances[4 * half + lane] = part_distances[lane];
        }
    }
#endif
}

int bounded_levenshtein(const DistancePattern& pattern, std::string_view text, int limit) {
    return bounded_distance<false>(pattern, text, limit);
}

int bounded_osa_distance(const DistancePattern& pattern, std::string_view text, int limit) {
    return bounded_distance<true>(pattern, text, limit);
}

} // namespace pellix::detail
