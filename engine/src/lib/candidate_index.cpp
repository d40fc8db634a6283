// Building the length groups and bit-sliced letter signatures of the
// candidate list.
#include "pellix/candidate_index.hpp"

#include "pellix/engine.hpp"

#include <algorithm>
#include <bit>

namespace pellix {

namespace {

// Maps a byte to one of 28 signature bits: a to z take 0 to 25, the apostrophe 26, and any other
// byte, capitals included, shares 27.
unsigned letter_bit(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned>(c - 'a');
    }
    return c == '\'' ? 26U : 27U;
}

} // namespace

// Bits 0 to 27 mark letters seen at least once, bits 28 to 55 those seen at least twice, and the
// bits from 56 up hold how many of these marks are set. "all" marks a and l once and l twice, so
// its count is 3; a third l would change nothing.
LetterSignature letter_signature(std::string_view word) {
    std::uint32_t once = 0;
    std::uint32_t twice = 0;
    for (const char c : word) {
        const std::uint32_t bit = std::uint32_t{1} << letter_bit(static_cast<unsigned char>(c));
        // Must come before `once` is updated, or a letter's first occurrence would already count
        // as its second.
        twice |= once & bit;
        once |= bit;
    }
    const LetterSignature letters = LetterSignature{once} | (LetterSignature{twice} << 28);
    const auto count = static_cast<LetterSignature>(std::popcount(letters));
    return letters | (count << 56);
}

CandidateIndexArrays candidate_index_arrays(std::span<const CandidateEntry> candidates) {
    std::array<std::vector<std::uint32_t>, LONGEST_INDEXED_CANDIDATE + 1> members;
    for (std::size_t position = 0; position < candidates.size(); ++position) {
        const std::size_t length = candidates[position].word.size();
        // Longer words get no group, so a scan of the index never meets them.
        if (length <= LONGEST_INDEXED_CANDIDATE) {
            members[length].push_back(static_cast<std::uint32_t>(position));
        }
    }
    CandidateIndexArrays arrays;
    for (std::size_t length = 0; length <= LONGEST_INDEXED_CANDIDATE; ++length) {
        // The scan finds the end of a score band by binary search and takes the next unscanned
        // entry as the group's best, so scores must never rise along a group. Equal scores keep
        // their list order.
        std::vector<std::uint32_t>& positions = members[length];
        // The shipped list is already in this order; a stable sort keeps it cheap.
        std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
            return candidates[a].score > candidates[b].score;
        });
        CandidateGroupExtent& extent = arrays.extents[length];
        // The starts are taken before this group's data is appended, while the array sizes still
        // mark where it will begin.
        extent.first = static_cast<std::uint32_t>(arrays.positions.size());
        extent.count = static_cast<std::uint32_t>(positions.size());
        extent.first_block = static_cast<std::uint32_t>(arrays.signature_blocks.size());
        extent.first_byte = static_cast<std::uint32_t>(arrays.words.size());
        // Rounds up, so that each group starts on a block of its own and no block mixes word
        // lengths.
        arrays.signature_blocks.resize(arrays.signature_blocks.size() +
                                       (positions.size() + SIGNATURE_BLOCK - 1) / SIGNATURE_BLOCK);
        for (std::size_t at = 0; at < positions.size(); ++at) {
            const std::string_view word = candidates[positions[at]].word;
            arrays.positions.push_back(positions[at]);
            arrays.scores.push_back(candidates[positions[at]].score);
            arrays.words.insert(arrays.words.end(), word.begin(), word.end());
            const LetterSignature signature = letter_signature(word);
            SignatureBlock& block =
                arrays.signature_blocks[extent.first_block + at / SIGNATURE_BLOCK];
            const std::uint64_t entry_bit = std::uint64_t{1} << (at % SIGNATURE_BLOCK);
            // Transposes the signature: bit e of plane p says whether entry e of the block has
            // signature bit p. Each round clears the lowest set bit.
            for (std::uint64_t bits = signature & SIGNATURE_LETTERS; bits != 0; bits &= bits - 1) {
                block.planes[static_cast<std::size_t>(std::countr_zero(bits))] |= entry_bit;
            }
            // The count is sliced too, as a binary number from plane 56 up: 5 sets planes 56 and
            // 58.
            const LetterSignature count = signature >> 56;
            for (std::size_t k = 0; k < COUNT_PLANES; ++k) {
                if (((count >> k) & 1U) != 0) {
                    block.planes[56 + k] |= entry_bit;
                }
            }
        }
    }
    return arrays;
}

// Copies nothing: the groups point into the given arrays, which must outlive the index and stay
// unmoved.
CandidateIndex
view_candidate_index(std::span<const CandidateGroupExtent, LONGEST_INDEXED_CANDIDATE + 1> extents,
                     const std::uint32_t* positions, const std::uint16_t* scores,
                     const SignatureBlock* blocks, const char* words) {
    CandidateIndex index;
    for (std::size_t length = 0; length <= LONGEST_INDEXED_CANDIDATE; ++length) {
        const CandidateGroupExtent& extent = extents[length];
        CandidateLengthGroup& group = index.by_length[length];
        group.positions = {positions + extent.first, extent.count};
        group.scores = {scores + extent.first, extent.count};
        group.signature_blocks = {blocks + extent.first_block,
                                  (extent.count + SIGNATURE_BLOCK - 1) / SIGNATURE_BLOCK};
        // Words lie end to end without terminators, so entry i starts at i * length.
        group.words = {words + extent.first_byte, std::size_t{extent.count} * length};
    }
    return index;
}

// The index views the storage of the arrays beside it, so these are filled first and must not grow
// afterwards.
BuiltCandidateIndex build_candidate_index(std::span<const CandidateEntry> candidates) {
    BuiltCandidateIndex built;
    built.arrays = candidate_index_arrays(candidates);
    const CandidateIndexArrays& a = built.arrays;
    built.index = view_candidate_index(a.extents, a.positions.data(), a.scores.data(),
                                       a.signature_blocks.data(), a.words.data());
    return built;
}

} // namespace pellix
