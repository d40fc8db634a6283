// Key positions and the neighbour test of both layouts, and of standard
// boards with other layouts' letters.
#include "../src/lib/engine_storage.hpp"
#include "../src/lib/key_geometry.hpp"
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

using pellix::LayoutId;

// Checks where keys sit and which keys count as neighbours, for the two built-in layouts and for
// standard boards carrying other letters. Parameter structs feed the TEST_P bodies: first
// positions, then neighbour pairs that follow from those positions. Later tests compare the
// precomputed tables with keys_adjacent over all 256 by 256 byte pairs, so a table cannot drift
// from the function. The last test drives an Engine through a sequence of board and layout
// changes, where the order matters because it also checks which tables are reused.
struct PositionCase {
    LayoutId layout;
    char key;
    // Empty for a character without a key on that layout. Capitals count as keyless too, so a
    // caller has to lowercase before asking.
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

// The parameterised cases run as Layouts/KeysAdjacent, while the plain tests below that use the
// same suite name run as KeysAdjacent. A test filter has to allow for both.
class KeysAdjacent : public testing::TestWithParam<NeighbourCase> {};

// Distance is measured between key positions. On the standard layout 'a' (0.25, 1) and 'w' (1, 0)
// are 1.25 apart and so neighbours, while 'q' (0, 0) and 's' (1.25, 1) are about 1.6 apart and are
// not.
TEST_P(KeysAdjacent, CloserThanOneAndAHalfKeys) {
    const NeighbourCase& c = GetParam();
    EXPECT_EQ(pellix::keys_adjacent(c.layout, c.a, c.b), c.adjacent) << c.a << c.b;
    // The relation has to be symmetric, so the swapped pair must give the same answer.
    EXPECT_EQ(pellix::keys_adjacent(c.layout, c.b, c.a), c.adjacent) << c.b << c.a;
}

// A key is not its own neighbour although its distance is 0, hence the 'a','a' and 'h','h' rows.
// Zuro has no stagger, so a diagonal step such as '\'' to 'o' is about 1.41 and still counts.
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

// A character without a key has no position to measure from, so the answer must be false against
// any byte, including the character itself.
TEST(KeysAdjacent, KeylessCharactersAreNobodysNeighbour) {
    for (const LayoutId layout : {LayoutId::Standard, LayoutId::Zuro}) {
        for (const char keyless : {'^', '$', '1', 'A', ' ', '\xC3'}) {
            // The counter is an int because an 8-bit one could never reach 256 and the loop would
            // not end. The cast then covers the bytes that are negative where char is signed.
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
                // ASSERT stops at the first mismatch, since one wrong rule could otherwise print
                // thousands of failures.
                ASSERT_EQ(table(static_cast<char>(a), static_cast<char>(b)), adjacent)
                    << a << ' ' << b;
                // Counts ordered pairs, so two neighbouring keys add 2.
                neighbours += adjacent ? 1 : 0;
            }
        }
        // Without this lower bound the test would also pass if the table and the function both
        // said false for all pairs.
        EXPECT_GT(neighbours, 100);
    }
}

// Empty lexicon and cost texts are enough here, because the layout is set on the engine after it
// is built.
TEST(Layouts, DisplayNamesAndSetLayout) {
    EXPECT_EQ(pellix::layout_display_name(LayoutId::Standard), "standard keyboard");
    EXPECT_EQ(pellix::layout_display_name(LayoutId::Zuro), "Zuro");
    pellix::Engine engine = pellix::Engine::build("", "");
    pellix::set_layout(engine, LayoutId::Zuro);
    EXPECT_EQ(pellix::engine_layout(engine), LayoutId::Zuro);
}

// German QWERTZ and French AZERTY as Windows puts them on the keys.
const pellix::StandardBoard QWERTZ = *pellix::standard_board("qwertzuiop", "asdfghjkl", " yxcvbnm");
// The leading blank stands for the extra key left of the bottom row's first letter. It puts 'w' in
// column 1, and the row offset of -0.25 brings it to 0.75, where QWERTY has 'z'. The result is
// dereferenced at once, so the rows given here must hold all 26 letters once.
const pellix::StandardBoard AZERTY = *pellix::standard_board("azertyuiop", "qsdfghjklm", " wxcvbn");

struct BoardCase {
    // Points at one of the boards above, which are defined earlier in this file and live until the
    // program ends, so the pointer stays valid while the cases run.
    const pellix::StandardBoard* board;
    char a;
    char b;
    bool adjacent;
};

class BoardNeighbours : public testing::TestWithParam<BoardCase> {};

// The letters move but the key positions stay. On QWERTZ 'z' is at (5, 0) and 'h' at (5.25, 1),
// about 1.03 apart, so they are neighbours; 'y' at (0.75, 2) is two rows below 'u' and is not.
TEST_P(BoardNeighbours, AreThoseOfTheKeysUnderTheFingers) {
    const BoardCase& c = GetParam();
    EXPECT_EQ(pellix::keys_adjacent(*c.board, c.a, c.b), c.adjacent) << c.a << c.b;
    EXPECT_EQ(pellix::keys_adjacent(*c.board, c.b, c.a), c.adjacent) << c.b << c.a;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BoardNeighbours,
    testing::Values(
        // QWERTZ: z where QWERTY has y, y where it has z.
        BoardCase{&QWERTZ, 'z', 'u', true}, BoardCase{&QWERTZ, 'z', 't', true},
        BoardCase{&QWERTZ, 'z', 'h', true}, BoardCase{&QWERTZ, 'z', 'g', true},
        BoardCase{&QWERTZ, 'y', 'a', true}, BoardCase{&QWERTZ, 'y', 's', true},
        BoardCase{&QWERTZ, 'y', 'x', true}, BoardCase{&QWERTZ, 'z', 'a', false},
        BoardCase{&QWERTZ, 'y', 'u', false}, BoardCase{&QWERTZ, 'y', 't', false},
        // AZERTY: a and q, z and w change places, m sits right of l.
        BoardCase{&AZERTY, 'a', 'z', true}, BoardCase{&AZERTY, 'a', 'q', true},
        BoardCase{&AZERTY, 'q', 's', true}, BoardCase{&AZERTY, 'q', 'w', true},
        BoardCase{&AZERTY, 'w', 'x', true}, BoardCase{&AZERTY, 'z', 'e', true},
        BoardCase{&AZERTY, 'z', 's', true}, BoardCase{&AZERTY, 'm', 'l', true},
        BoardCase{&AZERTY, 'm', 'p', true}, BoardCase{&AZERTY, 'a', 's', false},
        BoardCase{&AZERTY, 'm', 'n', false}, BoardCase{&AZERTY, 'z', 'x', false},
        BoardCase{&AZERTY, 'a', 'a', false}));

TEST(StandardBoard, TakesEachLetterOnceAndNothingElse) {
    // The letters in either case; other characters are keys without a letter.
    const std::optional<pellix::StandardBoard> upper =
        pellix::standard_board("QWERTZUIOP\xC3+", "ASDFGHJKL;'", "<YXCVBNM,.-");
    ASSERT_TRUE(upper);
    // Equal although the rows carry extra characters, so neither case nor punctuation may be kept
    // in the board. The top row here is exactly twelve bytes long, the longest that is read in
    // full.
    EXPECT_EQ(*upper, QWERTZ);
    EXPECT_EQ(pellix::key_position(*upper, '+'), std::nullopt);
    EXPECT_EQ(pellix::key_position(*upper, 'y'), (std::pair{0.75F, 2.0F}));
    // A row is cut after twelve keys, so a letter past them is not on the board.
    EXPECT_FALSE(pellix::standard_board("qwertyuiop...m", "asdfghjkl", " zxcvbn"));
    EXPECT_FALSE(pellix::standard_board("qwertyuiop", "asdfghjkl", " zxcvbn"));   // no m
    EXPECT_FALSE(pellix::standard_board("qwertyuiop", "asdfghjkla", " zxcvbnm")); // a twice
    // Empty rows fail for the same reason as a missing letter: a board needs the whole alphabet.
    EXPECT_FALSE(pellix::standard_board("", "", ""));
    EXPECT_EQ(pellix::standard_board("qwertyuiop", "asdfghjkl", " zxcvbnm"),
              pellix::qwerty_board());
}

// Only letters count towards the six, and the name comes out in capitals. For Dvorak the three
// punctuation keys are passed over, which leaves p, y, f, g, c, r.
TEST(StandardBoard, NamedAfterTheFirstSixLettersOfTheTopRow) {
    EXPECT_EQ(pellix::standard_board_name(pellix::qwerty_board()), "QWERTY");
    EXPECT_EQ(pellix::standard_board_name(QWERTZ), "QWERTZ");
    EXPECT_EQ(pellix::standard_board_name(AZERTY), "AZERTY");
    // Dvorak keeps punctuation on the first keys of its top row.
    const std::optional<pellix::StandardBoard> dvorak =
        pellix::standard_board("',.pyfgcrl/=", "aoeuidhtns-", ";qjkxbmwvz");
    ASSERT_TRUE(dvorak);
    EXPECT_EQ(pellix::standard_board_name(*dvorak), "PYFGCR");
}

// The table the cost model reads follows the board set, for every pair, and
// only on the standard layout.
TEST(StandardBoard, EngineTableFollowsTheBoardSet) {
    pellix::Engine engine = pellix::Engine::build("", "");
    // Taken once by reference, so the checks below see the engine's state as the setters change
    // it.
    const auto& storage = pellix::detail::engine_storage(engine);
    EXPECT_EQ(pellix::engine_standard_board(engine), pellix::qwerty_board());
    // QWERTZ comes up twice on purpose: the second time its table should be found again and not
    // made anew.
    for (const pellix::StandardBoard* board : {&QWERTZ, &AZERTY, &QWERTZ}) {
        pellix::set_standard_board(engine, *board);
        EXPECT_EQ(pellix::engine_standard_board(engine), *board);
        // Fetched again after each change, because another board may be served by another table.
        const pellix::detail::NeighbourMatrix& table = pellix::detail::engine_neighbours(storage);
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                ASSERT_EQ(table(static_cast<char>(a), static_cast<char>(b)),
                          pellix::keys_adjacent(*board, static_cast<char>(a), static_cast<char>(b)))
                    << a << ' ' << b;
            }
        }
    }
    EXPECT_EQ(storage.made_boards.size(), 2U); // QWERTZ's table was made once
    // Zuro ignores the standard board that is still set. The check compares addresses, not
    // contents: the engine must hand out the shared built-in table itself.
    pellix::set_layout(engine, LayoutId::Zuro);
    EXPECT_EQ(&pellix::detail::engine_neighbours(storage),
              &pellix::detail::neighbour_matrix(LayoutId::Zuro));
    pellix::set_layout(engine, LayoutId::Standard);
    // QWERTY is the board of the built-in standard table, so setting it leads back to that table
    // and not to one made for this engine.
    pellix::set_standard_board(engine, pellix::qwerty_board());
    EXPECT_EQ(&pellix::detail::engine_neighbours(storage),
              &pellix::detail::neighbour_matrix(LayoutId::Standard));
}

} // namespace
