// Key positions and the neighbour test of both layouts.
#include "../src/lib/key_geometry.hpp"
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

using pellix::LayoutId;

struct PositionCase {
    LayoutId layout;
    char key;
    std::optional<std::pair<float, float>> position;
};

class KeyPosition : public testing::TestWithParam<PositionCase> {};

TEST_P(KeyPosition, ColumnPlusRowOffsetAndRow) {
    const PositionCase& c = GetParam();
    EXPECT_EQ(pellix::key_position(c.layout, c.key), c.position) << c.key;
}

using P = std::pair<float, float>;

INSTANTIATE_TEST_SUITE_P(Layouts, KeyPosition,
                         testing::Values(PositionCase{LayoutId::Standard, 'q', P{0.0F, 0.0F}},
                                         PositionCase{LayoutId::Standard, 'p', P{9.0F, 0.0F}},
                                         PositionCase{LayoutId::Standard, 'a', P{0.25F, 1.0F}},
                                         PositionCase{LayoutId::Standard, 'l', P{8.25F, 1.0F}},
                                         PositionCase{LayoutId::Standard, 'z', P{0.75F, 2.0F}},
                                         PositionCase{LayoutId::Standard, 'm', P{6.75F, 2.0F}},
                                         PositionCase{LayoutId::Zuro, '\'', P{0.0F, 0.0F}},
                                         PositionCase{LayoutId::Zuro, 'y', P{4.0F, 0.0F}},
                                         PositionCase{LayoutId::Zuro, 'f', P{7.0F, 0.0F}},
                                         PositionCase{LayoutId::Zuro, 'h', P{8.0F, 1.0F}},
                                         PositionCase{LayoutId::Zuro, ';', P{0.0F, 2.0F}},
                                         PositionCase{LayoutId::Zuro, 'z', P{11.0F, 2.0F}},
                                         PositionCase{LayoutId::Standard, '\'', std::nullopt},
                                         PositionCase{LayoutId::Standard, 'A', std::nullopt},
                                         PositionCase{LayoutId::Standard, '1', std::nullopt},
                                         PositionCase{LayoutId::Standard, '^', std::nullopt},
                                         PositionCase{LayoutId::Standard, '$', std::nullopt},
                                         PositionCase{LayoutId::Standard, ' ', std::nullopt},
                                         PositionCase{LayoutId::Zuro, ' ', std::nullopt},
                                         PositionCase{LayoutId::Zuro, '\xC3', std::nullopt}));

struct NeighbourCase {
    LayoutId layout;
    char a;
    char b;
    bool adjacent;
};

class KeysAdjacent : public testing::TestWithParam<NeighbourCase> {};

TEST_P(KeysAdjacent, CloserThanOneAndAHalfKeys) {
    const NeighbourCase& c = GetParam();
    EXPECT_EQ(pellix::keys_adjacent(c.layout, c.a, c.b), c.adjacent) << c.a << c.b;
    EXPECT_EQ(pellix::keys_adjacent(c.layout, c.b, c.a), c.adjacent) << c.b << c.a;
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeysAdjacent,
                         testing::Values(NeighbourCase{LayoutId::Standard, 'a', 'q', true},
                                         NeighbourCase{LayoutId::Standard, 'a', 'w', true},
                                         NeighbourCase{LayoutId::Standard, 'a', 's', true},
                                         NeighbourCase{LayoutId::Standard, 'a', 'z', true},
                                         NeighbourCase{LayoutId::Standard, 's', 'z', true},
                                         NeighbourCase{LayoutId::Standard, 's', 'x', true},
                                         NeighbourCase{LayoutId::Standard, 'e', 's', true},
                                         NeighbourCase{LayoutId::Standard, 'g', 'h', true},
                                         NeighbourCase{LayoutId::Standard, 'r', 'e', true},
                                         NeighbourCase{LayoutId::Standard, 'q', 's', false},
                                         NeighbourCase{LayoutId::Standard, 'a', 'x', false},
                                         NeighbourCase{LayoutId::Standard, 'a', 'a', false},
                                         NeighbourCase{LayoutId::Standard, 'p', 'a', false},
                                         NeighbourCase{LayoutId::Zuro, '\'', ',', true},
                                         NeighbourCase{LayoutId::Zuro, '\'', 'a', true},
                                         NeighbourCase{LayoutId::Zuro, '\'', 'o', true},
                                         NeighbourCase{LayoutId::Zuro, 'g', 'h', true},
                                         NeighbourCase{LayoutId::Zuro, 'g', 'd', true},
                                         NeighbourCase{LayoutId::Zuro, 'a', 'e', false},
                                         NeighbourCase{LayoutId::Zuro, 'i', 'd', false},
                                         NeighbourCase{LayoutId::Zuro, 's', 'a', false},
                                         NeighbourCase{LayoutId::Zuro, 'h', 'h', false}));

TEST(KeysAdjacent, KeylessCharactersAreNobodysNeighbour) {
    for (const LayoutId layout : {LayoutId::Standard, LayoutId::Zuro}) {
        for (const char keyless : {'^', '$', '1', 'A', ' ', '\xC3'}) {
            for (int other = 0; other < 256; ++other) {
                ASSERT_FALSE(pellix::keys_adjacent(layout, keyless, static_cast<char>(other)))
                    << keyless << other;
            }
        }
    }
}

// The table the keyboard model reads, made from each byte's key looked up
// once, says what the neighbour test says of every pair.
TEST(KeysAdjacent, NeighbourTableAgreesForEveryPair) {
    for (const LayoutId layout : {LayoutId::Standard, LayoutId::Zuro}) {
        const pellix::detail::NeighbourMatrix& table = pellix::detail::neighbour_matrix(layout);
        int neighbours = 0;
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                const bool adjacent =
                    pellix::keys_adjacent(layout, static_cast<char>(a), static_cast<char>(b));
                ASSERT_EQ(table(static_cast<char>(a), static_cast<char>(b)), adjacent)
                    << a << ' ' << b;
                neighbours += adjacent ? 1 : 0;
            }
        }
        EXPECT_GT(neighbours, 100);
    }
}

TEST(Layouts, DisplayNamesAndSetLayout) {
    EXPECT_EQ(pellix::layout_display_name(LayoutId::Standard), "standard keyboard");
    EXPECT_EQ(pellix::layout_display_name(LayoutId::Zuro), "Zuro");
    pellix::Engine engine = pellix::Engine::build("", "");
    pellix::set_layout(engine, LayoutId::Zuro);
    EXPECT_EQ(pellix::engine_layout(engine), LayoutId::Zuro);
}

} // namespace
