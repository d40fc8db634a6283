// The bit-parallel distances against the textbook dynamic programs, over many
// random word pairs from a small alphabet (so that matches and swaps are common).
#include "../src/lib/distance_filters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using pellix::detail::bounded_levenshtein;
using pellix::detail::bounded_osa_distance;
using pellix::detail::LANES;
using pellix::detail::make_distance_pattern;
using pellix::detail::osa_distances;

// Fills a table in which d[i][j] is the cost of turning the first i characters of a into the first
// j of b, so the last cell is the whole distance. With transpositions false this is the
// Levenshtein distance; with true, two swapped neighbours may also count as one edit.
int reference_distance(const std::string& a, const std::string& b, bool transpositions) {
    const std::size_t m = a.size();
    const std::size_t n = b.size();
    std::vector<std::vector<int>> d(m + 1, std::vector<int>(n + 1));
    for (std::size_t i = 0; i <= m; ++i) {
        // The borders compare a prefix with the empty word, so i characters cost i deletions; row
        // 0 does the same with insertions.
        d[i][0] = static_cast<int>(i);
    }
    for (std::size_t j = 0; j <= n; ++j) {
        d[0][j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= m; ++i) {
        for (std::size_t j = 1; j <= n; ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // i > 1 and j > 1 keep the look two back inside the words and the table. For "teh" and
            // "the" at i = j = 3 the last two letters cross, so the cell becomes d[1][1] + 1 = 1
            // instead of 2. Going on from d[i - 2][j - 2] means a swapped pair is not edited
            // again.
            if (transpositions && i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[m][n];
}

std::string random_word(std::mt19937& rng, std::size_t length, int alphabet) {
    std::string word(length, 'a');
    for (char& c : word) {
        // The remainder picks one of the first alphabet letters from 'a' on, so alphabet must be
        // at least 1.
        c = static_cast<char>('a' + static_cast<int>(rng() % static_cast<unsigned>(alphabet)));
    }
    return word;
}

// A word derived from another by a few random edits, so that small distances occur.
std::string mutated(std::mt19937& rng, std::string word, int edits, int alphabet) {
    // edits counts attempts, not the distance reached: a letter may be replaced by itself, and an
    // edit that does not fit the word is skipped.
    for (int e = 0; e < edits; ++e) {
        // An empty word would make the remainder divide by zero, so its position is fixed at 0,
        // where an insertion is still valid.
        const std::size_t at = word.empty() ? 0 : rng() % word.size();
        switch (rng() % 4) {
        case 0:
            if (!word.empty()) {
                word.erase(at, 1);
            }
            break;
        case 1:
            // The cap keeps a word that starts with at most 32 characters within 32, however many
            // insertions are drawn.
            if (word.size() < 32) {
                word.insert(word.begin() + static_cast<std::ptrdiff_t>(at),
                            static_cast<char>('a' + rng() % static_cast<unsigned>(alphabet)));
            }
            break;
        case 2:
            if (!word.empty()) {
                word[at] = static_cast<char>('a' + rng() % static_cast<unsigned>(alphabet));
            }
            break;
        default:
            // This also turns away the last position and the empty word, which have no right
            // neighbour to swap with.
            if (at + 1 < word.size()) {
                std::swap(word[at], word[at + 1]);
            }
            break;
        }
    }
    return word;
}

// The bounded result must be exact up to the limit and above it otherwise.
void expect_bounded(int got, int exact, int limit, const std::string& a, const std::string& b) {
    if (exact <= limit) {
        EXPECT_EQ(got, exact) << a << " / " << b << " limit " << limit;
    } else {
        // Past the limit the exact value is not promised: with a distance of 5 and a limit of 3, a
        // result of 4 passes as well as 5.
        EXPECT_GT(got, limit) << a << " / " << b << " limit " << limit;
    }
}

TEST(DistanceFilters, BitParallelDistancesMatchTheDynamicPrograms) {
    // The fixed seed gives the same words in every run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 15000; ++round) {
        const int alphabet = 2 + static_cast<int>(rng() % 5);
        // Lengths run from 0 to 32, which brings in the empty word and the longest one.
        const std::string a = random_word(rng, rng() % 33, alphabet);
        // About half the pairs are edited copies, because two unrelated words are seldom within
        // the small limits drawn below.
        const std::string b = rng() % 2 == 0
                                  ? mutated(rng, a, static_cast<int>(rng() % 5), alphabet)
                                  : random_word(rng, rng() % 33, alphabet);
        const std::string bounded_b = b.substr(0, 32);
        // Limits from 0 to 6 reach both branches of expect_bounded, the exact one and the one past
        // the limit.
        const int limit = static_cast<int>(rng() % 7);
        const auto pattern = make_distance_pattern(a);
        expect_bounded(bounded_levenshtein(pattern, bounded_b, limit),
                       reference_distance(a, bounded_b, false), limit, a, bounded_b);
        expect_bounded(bounded_osa_distance(pattern, bounded_b, limit),
                       reference_distance(a, bounded_b, true), limit, a, bounded_b);
    }
}

TEST(DistanceFilters, EachLaneOfTheBatchIsItsOwnText) {
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        const std::string word = random_word(rng, rng() % 33, 4);
        // One length serves the whole batch, since osa_distances takes a single length for all the
        // texts.
        const std::size_t n = rng() % 33;
        std::string texts[LANES];
        const char* views[LANES];
        for (std::size_t lane = 0; lane < LANES; ++lane) {
            // Even lanes get unrelated words and odd lanes near copies, so neighbouring lanes tend
            // to have different distances and a mix-up between them shows.
            texts[lane] = lane % 2 == 0 ? random_word(rng, n, 4)
                                        : mutated(rng, word.substr(0, n), 2, 4).substr(0, n);
            // A near copy may be shorter than n, from a short word or a deletion; padding gives
            // each text the n characters the call is told of.
            texts[lane].resize(n, 'a');
            // Taken after the resize, which could move the characters; the texts are not changed
            // again while the pointers are in use.
            views[lane] = texts[lane].data();
        }
        int distances[LANES];
        osa_distances(make_distance_pattern(word), views, static_cast<int>(n), distances);
        for (std::size_t lane = 0; lane < LANES; ++lane) {
            EXPECT_EQ(distances[lane], reference_distance(word, texts[lane], true))
                << word << " / " << texts[lane];
        }
    }
}

TEST(DistanceFilters, SwapCountsOnceOnlyForTheAlignmentDistance) {
    const auto pattern = make_distance_pattern("teh");
    // One swap of the last two letters, or two replacements when swaps are not an edit.
    EXPECT_EQ(bounded_osa_distance(pattern, "the", 3), 1);
    EXPECT_EQ(bounded_levenshtein(pattern, "the", 3), 2);
    // "ca" to "abc" is 3 for the alignment distance (no substring edited twice).
    EXPECT_EQ(bounded_osa_distance(make_distance_pattern("ca"), "abc", 3), 3);
}

TEST(DistanceFilters, BytesAboveAsciiAreDistinctCharacters) {
    // 0xE1 and 'a' share their lowest seven bits; they must not match.
    const auto pattern = make_distance_pattern("\xE1"
                                               "bc");
    // Only the first character differs, so one replacement is expected; a match on seven bits
    // would give 0.
    EXPECT_EQ(bounded_levenshtein(pattern, "abc", 3), 1);
    EXPECT_EQ(bounded_osa_distance(pattern, "abc", 3), 1);
}

TEST(DistanceFilters, EmptyWordsCostTheirLength) {
    const auto empty = make_distance_pattern("");
    EXPECT_EQ(bounded_levenshtein(empty, "ab", 3), 2);
    EXPECT_EQ(bounded_osa_distance(empty, "", 0), 0);
    // The exact distance is 4, one more than the limit, so only a result above 3 is asked for.
    EXPECT_GT(bounded_osa_distance(empty, "abcd", 3), 3);
}

} // namespace
