// The eight- and sixteen-lane alignment distances against the one-text
// bounded distance, for patterns up to the 16 bytes the narrow lanes hold (the
// longest ones are where a lost carry would show) and texts of every length up
// to 35. The sixteen lanes take the AVX2 path where this processor has it.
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

// Each lane of `distances` for LANE_COUNT texts against the one-text distance.
template <std::size_t LANE_COUNT, class Distances> void check_lanes(Distances&& distances) {
    std::mt19937 rng(17);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t length =
            round % 3 == 0 ? pellix::detail::LONGEST_WIDE_PATTERN : rng() % 17;
        const std::string word = random_text(rng, length);
        const pellix::detail::DistancePattern pattern = pellix::detail::make_distance_pattern(word);
        const std::size_t n = rng() % 36;
        std::string texts[LANE_COUNT];
        const char* views[LANE_COUNT];
        for (std::size_t lane = 0; lane < LANE_COUNT; ++lane) {
            // Some lanes near the pattern, so that small distances occur.
            texts[lane] =
                lane % 2 == 0 ? random_text(rng, n) : (word + random_text(rng, n)).substr(0, n);
            views[lane] = texts[lane].data();
        }
        int found[LANE_COUNT];
        distances(pattern, views, static_cast<int>(n), found);
        for (std::size_t lane = 0; lane < LANE_COUNT; ++lane) {
            EXPECT_EQ(found[lane], pellix::detail::bounded_osa_distance(pattern, texts[lane], 40))
                << word << " / " << texts[lane];
        }
    }
}

TEST(WideDistances, EachLaneMatchesTheOneTextDistance) {
    check_lanes<WIDE_LANES>(pellix::detail::osa_distances_wide);
}

TEST(WideDistances, EachOfSixteenLanesMatchesTheOneTextDistance) {
    check_lanes<pellix::detail::WIDEST_LANES>(pellix::detail::osa_distances_widest);
}

} // namespace
