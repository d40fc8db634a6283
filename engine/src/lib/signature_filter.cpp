// Signature test on bit-sliced signatures: the typed word's bits the
// candidates lack are counted for all 64 entries of a block together, one
// plane per bit of the typed word, in three-bit counters held as three words
// (bit i of word k is bit k of entry i's count). With that count `missing`
// and T the typed word's bits, the candidate's extra bits are its own count
// minus (T - missing), so the second limit is `count + missing <= most_extra
// + T`, again an addition and a comparison on the slices.
#include "signature_filter.hpp"

#include <bit>
#include <cstddef>

// PELLIX_SCALAR builds the portable path, as a processor without SSE2 runs it.
#if !defined(PELLIX_SCALAR) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define PELLIX_SIGNATURE_SSE2 1
#endif

namespace pellix::detail {

namespace {

// The entries whose sliced number (planes[0] the lowest bit) is at most `limit`.
template <std::size_t WIDTH>
std::uint64_t at_most(const std::uint64_t (&planes)[WIDTH], unsigned limit) {
    if (limit >= (1U << WIDTH) - 1) {
        return ~std::uint64_t{0};
    }
    // From the highest bit down: where the number is still equal to the
    // limit, a set bit the limit lacks makes it greater.
    std::uint64_t greater = 0;
    std::uint64_t equal = ~std::uint64_t{0};
    for (std::size_t k = WIDTH; k-- > 0;) {
        if (((limit >> k) & 1U) != 0) {
            equal &= planes[k];
        } else {
            greater |= equal & planes[k];
            equal &= ~planes[k];
        }
    }
    return ~greater;
}

#if defined(PELLIX_SIGNATURE_SSE2)
// at_most for two blocks at once, one in each half of the registers.
template <std::size_t WIDTH> __m128i at_most_pair(const __m128i (&planes)[WIDTH], unsigned limit) {
    const __m128i ones = _mm_set1_epi32(-1);
    if (limit >= (1U << WIDTH) - 1) {
        return ones;
    }
    __m128i greater = _mm_setzero_si128();
    __m128i equal = ones;
    for (std::size_t k = WIDTH; k-- > 0;) {
        if (((limit >> k) & 1U) != 0) {
            equal = _mm_and_si128(equal, planes[k]);
        } else {
            greater = _mm_or_si128(greater, _mm_and_si128(equal, planes[k]));
            equal = _mm_andnot_si128(planes[k], equal);
        }
    }
    return _mm_xor_si128(greater, ones);
}
#endif

} // namespace

TypedSignature typed_signature(LetterSignature typed) {
    TypedSignature result;
    for (LetterSignature bits = typed & SIGNATURE_LETTERS; bits != 0; bits &= bits - 1) {
        result.bits[result.count++] = static_cast<std::uint8_t>(std::countr_zero(bits));
    }
    return result;
}

namespace {

#if defined(PELLIX_SIGNATURE_SSE2)
void signature_passes_sse2(const SignatureBlock* const (&blocks)[PAIR], const TypedSignature& typed,
                           int most_missing, int most_extra, std::uint64_t (&passes)[PAIR]) {
    // Both blocks' counters side by side in one register: half the
    // instructions of two scalar chains.
    const __m128i ones = _mm_set1_epi32(-1);
    __m128i count0 = _mm_setzero_si128();
    __m128i count1 = _mm_setzero_si128();
    __m128i count2 = _mm_setzero_si128();
    __m128i overflow = _mm_setzero_si128();
    const std::uint64_t* const first = blocks[0]->planes.data();
    const std::uint64_t* const second = blocks[1]->planes.data();
    for (std::size_t i = 0; i < typed.count; ++i) {
        const std::size_t b = typed.bits[i];
        const __m128i planes =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + b)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second + b)));
        const __m128i lacking = _mm_xor_si128(planes, ones);
        const __m128i carry0 = _mm_and_si128(count0, lacking);
        count0 = _mm_xor_si128(count0, lacking);
        const __m128i carry1 = _mm_and_si128(count1, carry0);
        count1 = _mm_xor_si128(count1, carry0);
        overflow = _mm_or_si128(overflow, _mm_and_si128(count2, carry1));
        count2 = _mm_xor_si128(count2, carry1);
    }
    // Most pairs of blocks have no entry within the first limit: they need no
    // sum.
    __m128i counts[3] = {count0, count1, count2};
    const __m128i few_missing =
        _mm_andnot_si128(overflow, at_most_pair(counts, static_cast<unsigned>(most_missing)));
    alignas(16) std::uint64_t few[PAIR];
    _mm_store_si128(reinterpret_cast<__m128i*>(few), few_missing);
    if ((few[0] | few[1]) == 0) {
        passes[0] = 0;
        passes[1] = 0;
        return;
    }
    // count + missing, seven bits wide, and the second limit, on both blocks.
    __m128i sum[7];
    __m128i carry = _mm_setzero_si128();
    for (std::size_t k = 0; k < 7; ++k) {
        const __m128i a =
            k < COUNT_PLANES
                ? _mm_unpacklo_epi64(
                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + 56 + k)),
                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second + 56 + k)))
                : _mm_setzero_si128();
        const __m128i b = k < 3 ? counts[k] : _mm_setzero_si128();
        const __m128i a_xor_b = _mm_xor_si128(a, b);
        sum[k] = _mm_xor_si128(a_xor_b, carry);
        carry = _mm_or_si128(_mm_and_si128(a, b), _mm_and_si128(carry, a_xor_b));
    }
    const auto extra_limit = static_cast<unsigned>(most_extra) + static_cast<unsigned>(typed.count);
    const __m128i pass = _mm_and_si128(few_missing, at_most_pair(sum, extra_limit));
    alignas(16) std::uint64_t both[PAIR];
    _mm_store_si128(reinterpret_cast<__m128i*>(both), pass);
    passes[0] = both[0];
    passes[1] = both[1];
}
#else
void signature_passes_scalar(const SignatureBlock* const (&blocks)[PAIR],
                             const TypedSignature& typed, int most_missing, int most_extra,
                             std::uint64_t (&passes)[PAIR]) {
    // The blocks' counters are independent: kept side by side, they give the
    // processor two chains of work at a time instead of one.
    std::uint64_t missing[PAIR][3] = {};
    std::uint64_t eight_or_more[PAIR] = {};
    for (std::size_t i = 0; i < typed.count; ++i) {
        for (std::size_t j = 0; j < PAIR; ++j) {
            const std::uint64_t lacking = ~blocks[j]->planes[typed.bits[i]];
            const std::uint64_t carry0 = missing[j][0] & lacking;
            missing[j][0] ^= lacking;
            const std::uint64_t carry1 = missing[j][1] & carry0;
            missing[j][1] ^= carry0;
            eight_or_more[j] |= missing[j][2] & carry1;
            missing[j][2] ^= carry1;
        }
    }
    const auto extra_limit = static_cast<unsigned>(most_extra) + static_cast<unsigned>(typed.count);
    for (std::size_t j = 0; j < PAIR; ++j) {
        passes[j] = ~eight_or_more[j] & at_most(missing[j], static_cast<unsigned>(most_missing));
        if (passes[j] == 0) {
            continue;
        }
        // count + missing, seven bits wide.
        std::uint64_t sum[7];
        std::uint64_t carry = 0;
        for (std::size_t k = 0; k < 7; ++k) {
            const std::uint64_t a = k < COUNT_PLANES ? blocks[j]->planes[56 + k] : 0;
            const std::uint64_t b = k < 3 ? missing[j][k] : 0;
            sum[k] = a ^ b ^ carry;
            carry = (a & b) | (carry & (a ^ b));
        }
        passes[j] &= at_most(sum, extra_limit);
    }
}
#endif

} // namespace

void signature_passes(const SignatureBlock* const (&blocks)[PAIR], const TypedSignature& typed,
                      int most_missing, int most_extra, std::uint64_t (&passes)[PAIR]) {
#if defined(PELLIX_SIGNATURE_SSE2)
    signature_passes_sse2(blocks, typed, most_missing, most_extra, passes);
#else
    signature_passes_scalar(blocks, typed, most_missing, most_extra, passes);
#endif
}

} // namespace pellix::detail
