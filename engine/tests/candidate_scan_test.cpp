// The indexed scan against a plain scan of the whole candidate list: the
// same candidates at the same distances, in list order, for many generated
// words and candidate lists in no particular score order.
#include "../src/lib/candidate_scan.hpp"
#include "pellix/candidate_index.hpp"

#include "textbook_distance.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using pellix::detail::CandidateHit;
using pellix::testing_support::textbook_distance;

// The reference result: every candidate is measured, with no index involved. Walking the list from
// the front puts the hits in ascending position, the order the indexed scan has to reproduce.
std::vector<CandidateHit> plain_scan(const std::vector<pellix::CandidateEntry>& candidates,
                                     std::string_view word) {
    std::vector<CandidateHit> hits;
    const std::size_t length = word.size();
    if (length > 32) {
        return hits;
    }
    // The limit grows with the typed length in bytes: 2 up to 4, 3 up to 7, 4 up to 32. A six-byte
    // word therefore accepts 4 from the first distance below, but at most 3 from the second, which
    // is the one reported.
    const int limit = length <= 4 ? 2 : length <= 7 ? 3 : 4;
    for (std::size_t position = 0; position < candidates.size(); ++position) {
        const std::string_view text = candidates[position].word;
        // Sizes are unsigned, so the smaller is taken from the larger. A difference of 4 is
        // refused even where the limit is 4: an eight-byte word never hits a twelve-byte
        // candidate.
        const std::size_t difference =
            text.size() > length ? text.size() - length : length - text.size();
        if (difference >= 4 || textbook_distance(word, text, false) > limit + 1) {
            continue;
        }
        const int distance = textbook_distance(word, text, true);
        if (distance <= limit) {
            hits.push_back({static_cast<std::uint32_t>(position), distance});
        }
    }
    return hits;
}

// The letters must not be empty, since their count is the divisor.
std::string random_text(std::mt19937& rng, std::string_view letters, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += letters[rng() % letters.size()];
    }
    return text;
}

TEST(CandidateScan, FindsWhatThePlainScanFinds) {
    // A fixed seed gives the same words on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    // Bytes outside a-z and the apostrophe share one signature bit.
    const std::string_view letters = "abcde'xQ7\xC3";
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 11, and for each fiftieth word from 0 to 36, so the list can hold
        // empty words and words longer than 32 bytes.
        words.push_back(random_text(rng, letters, rng() % (i % 50 == 0 ? 37 : 12)));
    }
    std::vector<pellix::CandidateEntry> candidates;
    for (const std::string& word : words) {
        // Scores are drawn independently of position, so score order inside the index differs from
        // the list order expected of the hits.
        candidates.push_back({word, static_cast<std::uint16_t>(rng() % 800)});
    }
    const pellix::BuiltCandidateIndex built = pellix::build_candidate_index(candidates);
    const pellix::CandidateIndex& index = built.index;
    for (int round = 0; round < 200; ++round) {
        std::string word = random_text(rng, letters, rng() % (round % 10 == 0 ? 34 : 13));
        if (round % 2 == 0) {
            // Close to a candidate, so that small distances occur.
            word = words[rng() % words.size()];
            if (!word.empty()) {
                // The letter drawn may equal the one it replaces, which leaves an exact candidate
                // as the typed word. The length stays the same either way.
                word[rng() % word.size()] = letters[rng() % letters.size()];
            }
        }
        const std::vector<CandidateHit> expected = plain_scan(candidates, word);
        const std::vector<CandidateHit> got = pellix::detail::scan_candidates(index, word);
        // Stops the test on a mismatch, because the loop below indexes both vectors by the size of
        // one.
        ASSERT_EQ(got.size(), expected.size()) << word;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].position, expected[i].position) << word;
            EXPECT_EQ(got[i].distance, expected[i].distance) << word;
        }
    }
}

// Among the three-letter words, abd and abe tie at 500 and keep their list order, 1 before 3; abc
// at 300 and abf at 100 follow.
TEST(CandidateScan, GroupsHoldEachLengthByScoreThenListOrder) {
    const std::vector<std::string> words = {"abc", "abd", "ab", "abe", "abf"};
    const std::vector<std::uint16_t> scores = {300, 500, 400, 500, 100};
    std::vector<pellix::CandidateEntry> candidates;
    for (std::size_t i = 0; i < words.size(); ++i) {
        candidates.push_back({words[i], scores[i]});
    }
    const pellix::BuiltCandidateIndex built = pellix::build_candidate_index(candidates);
    auto positions = [&](std::size_t length) {
        const auto& group = built.index.by_length[length];
        return std::vector<std::uint32_t>(group.positions.begin(), group.positions.end());
    };
    EXPECT_EQ(positions(3), (std::vector<std::uint32_t>{1, 3, 0, 4}));
    // The group's words lie end to end in the order of its positions, without separators. With
    // length 3, slot 2 starts at byte 6, which is abc, the word at position 0.
    EXPECT_EQ(built.index.by_length[3].words, "abdabeabcabf");
    EXPECT_EQ(positions(2), (std::vector<std::uint32_t>{2}));
}

} // namespace
