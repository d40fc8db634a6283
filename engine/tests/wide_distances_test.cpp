// The eight-lane alignment distances against the one-text bounded distance,
// for patterns up to the 16 bytes the narrow lanes hold (the longest ones are
// where a lost carry would show) and texts of every length up to 35.
#include "../src/lib/distance_filters.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using pellix::detail::WIDE_LANES;

std::string random_text(std::mt19937& rng, std::size_t length) {
    // Few letters, so that matches and swaps are common.
    const std::string_view letters = "abca'\xC3";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += letters[rng() % letters.size()];
    }
    return text;
}

TEST(WideDistances, EachLaneMatchesTheOneTextDistance) {
    std::mt19937 rng(17);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t length =
            round % 3 == 0 ? pellix::detail::LONGEST_WIDE_PATTERN : rng() % 17;
        const std::string word = random_text(rng, length);
        const pellix::detail::DistancePattern pattern = pellix::detail::make_distance_pattern(word);
        const std::size_t n = rng() % 36;
        std::string texts[WIDE_LANES];
        const char* views[WIDE_LANES];
        for (std::size_t lane = 0; lane < WIDE_LANES; ++lane) {
            // Some lanes near the pattern, so that small distances occur.
            texts[lane] =
                lane % 2 == 0 ? random_text(rng, n) : (word + random_text(rng, n)).substr(0, n);
            views[lane] = texts[lane].data();
        }
        int distances[WIDE_LANES];
        pellix::detail::osa_distances_wide(pattern, views, static_cast<int>(n), distances);
        for (std::size_t lane = 0; lane < WIDE_LANES; ++lane) {
            EXPECT_EQ(distances[lane],
                      pellix::detail::bounded_osa_distance(pattern, texts[lane], 40))
                << word << " / " << texts[lane];
        }
    }
}

} // namespace
