// Signature test: with c the number of bits the two signatures share, the
// typed word misses (typed bits - c) of its bits in the candidate and the
// candidate has (candidate bits - c) extra. The shared count is a population
// count of one 64-bit AND, computed four entries at a time with SSE2 where the
// processor has it (every x86-64 does), else one at a time.
#include "signature_filter.hpp"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PELLIX_SIGNATURE_SSE2 1
#endif

namespace pellix::detail {

namespace {

inline std::uint64_t count_bits(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return (x * 0x0101010101010101ULL) >> 56;
}

inline bool passes_one(LetterSignature signature, LetterSignature typed, int need_shared,
                       int most_extra) {
    const int shared = static_cast<int>(count_bits(signature & typed));
    const int bits = static_cast<int>(signature >> 56);
    return shared >= need_shared && bits - shared <= most_extra;
}

} // namespace

std::uint64_t signature_passes(const LetterSignature* signatures, std::size_t count,
                               LetterSignature typed, int most_missing, int most_extra) {
    typed &= SIGNATURE_LETTERS;
    const int typed_bits = static_cast<int>(count_bits(typed));
    const int need_shared = typed_bits - most_missing;
    std::uint64_t passes = 0;
    std::size_t i = 0;
#if defined(PELLIX_SIGNATURE_SSE2)
    const __m128i typed2 = _mm_set1_epi64x(static_cast<long long>(typed));
    const __m128i m55 = _mm_set1_epi8(0x55);
    const __m128i m33 = _mm_set1_epi8(0x33);
    const __m128i m0f = _mm_set1_epi8(0x0F);
    const __m128i zero = _mm_setzero_si128();
    // need_shared - 1 < shared, and bits < shared + most_extra + 1.
    const __m128i below_need = _mm_set1_epi32(need_shared - 1);
    const __m128i extra_room = _mm_set1_epi32(most_extra + 1);
    // Shared bits of two entries, each in the low 32 bits of its 64-bit lane.
    auto shared_bits = [&](__m128i signature) {
        __m128i x = _mm_and_si128(signature, typed2);
        x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), m55));
        x = _mm_add_epi8(_mm_and_si128(x, m33), _mm_and_si128(_mm_srli_epi16(x, 2), m33));
        x = _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi16(x, 4)), m0f);
        return _mm_sad_epu8(x, zero);
    };
    // The low 32 bits of each 64-bit lane of a and b, as four 32-bit lanes.
    auto low_halves = [](__m128i a, __m128i b) {
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(signatures + i));
        const __m128i second =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(signatures + i + 2));
        const __m128i shared = low_halves(shared_bits(first), shared_bits(second));
        const __m128i bits = low_halves(_mm_srli_epi64(first, 56), _mm_srli_epi64(second, 56));
        const __m128i ok = _mm_and_si128(_mm_cmpgt_epi32(shared, below_need),
                                         _mm_cmplt_epi32(bits, _mm_add_epi32(shared, extra_room)));
        passes |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(ok))) << i;
    }
#endif
    for (; i < count; ++i) {
        if (passes_one(signatures[i], typed, need_shared, most_extra)) {
            passes |= std::uint64_t{1} << i;
        }
    }
    return passes;
}

} // namespace pellix::detail
