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

} // namespace

TypedSignature typed_signature(LetterSignature typed) {
    TypedSignature result;
    for (LetterSignature bits = typed & SIGNATURE_LETTERS; bits != 0; bits &= bits - 1) {
        result.bits[result.count++] = static_cast<std::uint8_t>(std::countr_zero(bits));
    }
    return result;
}

void signature_passes(const SignatureBlock* const (&blocks)[PAIR], const TypedSignature& typed,
                      int most_missing, int most_extra, std::uint64_t (&passes)[PAIR]) {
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

} // namespace pellix::detail
