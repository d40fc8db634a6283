// Building the length groups and letter signatures of the candidate list.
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
        group.signatures.reserve(positions.size());
        group.words.reserve(positions.size() * length);
        for (const std::uint32_t position : positions) {
            const std::string_view word = candidates[position].word;
            group.scores.push_back(candidates[position].score);
            group.signatures.push_back(letter_signature(word));
            group.words.insert(group.words.end(), word.begin(), word.end());
        }
    }
    return index;
}

} // namespace pellix
