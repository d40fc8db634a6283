// Building the length groups and bit-sliced letter signatures of the
// candidate list.
#include "pellix/candidate_index.hpp"

#include "pellix/engine.hpp"

#include <algorithm>
#include <bit>

namespace pellix {

namespace {

unsigned letter_bit(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned>(c - 'a');
    }
    return c == '\'' ? 26U : 27U;
}

} // namespace

LetterSignature letter_signature(std::string_view word) {
    std::uint32_t once = 0;
    std::uint32_t twice = 0;
    for (const char c : word) {
        const std::uint32_t bit = std::uint32_t{1} << letter_bit(static_cast<unsigned char>(c));
        twice |= once & bit;
        once |= bit;
    }
    const LetterSignature letters = LetterSignature{once} | (LetterSignature{twice} << 28);
    const auto count = static_cast<LetterSignature>(std::popcount(letters));
    return letters | (count << 56);
}

CandidateIndex build_candidate_index(std::span<const CandidateEntry> candidates) {
    std::array<std::vector<std::uint32_t>, LONGEST_INDEXED_CANDIDATE + 1> members;
    for (std::size_t position = 0; position < candidates.size(); ++position) {
        const std::size_t length = candidates[position].word.size();
        if (length <= LONGEST_INDEXED_CANDIDATE) {
            members[length].push_back(static_cast<std::uint32_t>(position));
        }
    }
    CandidateIndex index;
    for (std::size_t length = 0; length <= LONGEST_INDEXED_CANDIDATE; ++length) {
        std::vector<std::uint32_t>& positions = members[length];
        // The shipped list is already in this order; a stable sort keeps it cheap.
        std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
            return candidates[a].score > candidates[b].score;
        });
        CandidateLengthGroup& group = index.by_length[length];
        group.positions = positions;
        group.scores.reserve(positions.size());
        group.signature_blocks.resize((positions.size() + SIGNATURE_BLOCK - 1) / SIGNATURE_BLOCK);
        group.words.reserve(positions.size() * length);
        for (std::size_t at = 0; at < positions.size(); ++at) {
            const std::string_view word = candidates[positions[at]].word;
            group.scores.push_back(candidates[positions[at]].score);
            group.words.insert(group.words.end(), word.begin(), word.end());
            const LetterSignature signature = letter_signature(word);
            SignatureBlock& block = group.signature_blocks[at / SIGNATURE_BLOCK];
            const std::uint64_t entry_bit = std::uint64_t{1} << (at % SIGNATURE_BLOCK);
            for (std::uint64_t bits = signature & SIGNATURE_LETTERS; bits != 0; bits &= bits - 1) {
                block.planes[static_cast<std::size_t>(std::countr_zero(bits))] |= entry_bit;
            }
            const LetterSignature count = signature >> 56;
            for (std::size_t k = 0; k < COUNT_PLANES; ++k) {
                if (((count >> k) & 1U) != 0) {
                    block.planes[56 + k] |= entry_bit;
                }
            }
        }
    }
    return index;
}

} // namespace pellix
