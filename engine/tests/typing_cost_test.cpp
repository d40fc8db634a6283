// The weighted typing-error cost of both models, against a small edit-cost
// fixture holding just the rules the examples need.
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using pellix::CostModel;
using pellix::Engine;
using pellix::LayoutId;

// The cost expected when no alignment is available, whether because the operations allowed are too
// few or because a word is longer than the priced length.
constexpr double INF = std::numeric_limits<double>::infinity();

// Each rule holds the intended fragment, the typed fragment and the cost, in that order: "ei, ie,
// 0.81" prices recieve typed for receive. A ^ or $ in a rule matches the marks that anchored puts
// around a word, so "^kn, ^n" fits nife but not a kn inside a word.
constexpr std::string_view EDIT_COSTS = "$\ts$\t2.75\n"
                                        "^kn\t^n\t0.65\n"
                                        "ei\tie\t0.81\n"
                                        "he\teh\t2.35\n"
                                        "ie\t\t2.42\n"
                                        "ph\tf\t0.98\n"
                                        "q\tk\tunusable\n";

// max_edits limits the keyboard model only. The orthography rows pass 0 and still expect finite
// costs for words that differ.
struct CostCase {
    std::string_view typed;
    std::string_view candidate;
    CostModel model;
    int max_edits;
    LayoutId layout;
    double cost;
};

class TypingCost : public testing::TestWithParam<CostCase> {};

// Builds an engine with an empty lexicon, so the cost comes from the rules, the layout and the two
// words alone. The layout is set after the build and before pricing.
TEST_P(TypingCost, MatchesTheCheapestAlignment) {
    const CostCase& c = GetParam();
    Engine engine = Engine::build("", EDIT_COSTS);
    pellix::set_layout(engine, c.layout);
    // Two buffers are needed because anchored writes into the string it is given, and both marked
    // words are used in the same call.
    std::string typed;
    std::string candidate;
    const double cost =
        pellix::typing_cost(engine, pellix::anchored(typed, c.typed),
                            pellix::anchored(candidate, c.candidate), c.model, c.max_edits);
    // Infinity is compared for equality, since infinity minus infinity is NaN and a tolerance on
    // the difference would mean nothing.
    if (std::isinf(c.cost)) {
        EXPECT_EQ(cost, INF) << c.typed << " for " << c.candidate;
    } else {
        EXPECT_NEAR(cost, c.cost, 1e-9) << c.typed << " for " << c.candidate;
    }
}

constexpr auto K = CostModel::Keyboard;
constexpr auto O = CostModel::Orthography;
constexpr auto STD = LayoutId::Standard;
constexpr auto ZURO = LayoutId::Zuro;

// Many rows come in pairs that differ in one input. bsd for bad costs 1.7 on the standard layout
// but 3.3 on Zuro, while tge for the stays at 1.7 on both. tehh for the needs a swap and an extra
// doubled letter, 1.52 + 1.7 = 3.22, so it is infinite with one operation and gains nothing from a
// third.
INSTANTIATE_TEST_SUITE_P(
    Examples, TypingCost,
    testing::Values(
        CostCase{"the", "the", K, 1, STD, 0.0}, CostCase{"the", "the", O, 0, STD, 0.0},
        CostCase{"the", "the", K, 0, STD, 0.0}, CostCase{"teh", "the", K, 0, STD, INF},
        CostCase{"teh", "the", K, 1, STD, 1.52}, // swap
        CostCase{"teh", "the", O, 0, STD, 2.35}, // table rule beats the swap (3.0)
        CostCase{"recieve", "receive", K, 1, STD, 1.52},
        CostCase{"recieve", "receive", O, 0, STD, 0.81},
        CostCase{"nife", "knife", O, 0, STD, 0.65},  // rule anchored at the start
        CostCase{"cats", "cat", O, 0, STD, 2.75},    // rule anchored at the end
        CostCase{"frnd", "friend", O, 0, STD, 2.42}, // rule with an empty typed fragment
        CostCase{"fone", "phone", O, 0, STD, 0.98},
        CostCase{"kuit", "quit", O, 0, STD, 3.5}, // an unusable rule never wins
        CostCase{"tge", "the", K, 1, STD, 1.7}, CostCase{"thr", "the", K, 1, STD, 1.7},
        CostCase{"tge", "the", K, 1, ZURO, 1.7},
        CostCase{"thhe", "the", K, 1, STD, 1.7}, // extra doubled letter
        CostCase{"thge", "the", K, 1, STD, 2.0}, // extra neighbouring letter
        CostCase{"thxe", "the", K, 1, STD, 3.0}, // extra letter
        CostCase{"te", "the", K, 1, STD, 2.3},   // omission
        CostCase{"bok", "book", K, 1, STD, 1.7}, // omission of a doubled letter
        CostCase{"bad", "bed", K, 1, STD, 2.0},  // vowel substitution
        CostCase{"bsd", "bad", K, 1, STD, 1.7}, CostCase{"bsd", "bad", K, 1, ZURO, 3.3},
        CostCase{"bsd", "bad", O, 0, STD, 2.25}, CostCase{"bsd", "bad", O, 0, ZURO, 3.5},
        CostCase{"tehh", "the", K, 1, STD, INF}, CostCase{"tehh", "the", K, 2, STD, 3.22},
        CostCase{"tehh", "the", K, 3, STD, 3.22}, CostCase{"tehh", "the", K, -1, STD, INF},
        CostCase{"hte", "the", K, 2, STD, 1.52}, CostCase{"", "the", K, 2, STD, INF},
        CostCase{"", "the", O, 0, STD, 3.5 * 3}));

// These words go in without the ^ and $ marks, so pricing must not depend on finding them.
TEST(TypingCost, UnanchoredAndEmptyInputsWork) {
    const Engine engine = Engine::build("", EDIT_COSTS);
    EXPECT_EQ(pellix::typing_cost(engine, "", "", CostModel::Keyboard, 1), 0.0);
    EXPECT_EQ(pellix::typing_cost(engine, "", "", CostModel::Orthography, 0), 0.0);
    // Both letters are extra and each stands next to its twin, so each costs the doubled-letter
    // 1.7 instead of the 3.0 of an unrelated extra letter. The two use up the whole allowance.
    EXPECT_NEAR(pellix::typing_cost(engine, "aa", "", CostModel::Keyboard, 2), 1.7 + 1.7, 1e-9);
}

TEST(TypingCost, WordsLongerThanTheStackTableStillWork) {
    const Engine engine = Engine::build("", EDIT_COSTS);
    // Each word has 60 + 2 + 60 = 122 letters, 124 bytes with its marks. The only difference is
    // the swap in the middle, so the equal runs on both sides must add nothing.
    const std::string word(60, 'a');
    std::string candidate;
    std::string typed;
    pellix::anchored(candidate, word + "bc" + word);
    pellix::anchored(typed, word + "cb" + word);
    EXPECT_EQ(pellix::typing_cost(engine, candidate, candidate, CostModel::Orthography, 0), 0.0);
    EXPECT_NEAR(pellix::typing_cost(engine, typed, candidate, CostModel::Keyboard, 1), 1.52, 1e-9);
    // No rule covers bc, so this is the plain orthography price of a swap.
    EXPECT_NEAR(pellix::typing_cost(engine, typed, candidate, CostModel::Orthography, 0), 3.0,
                1e-9);
}

// Beyond the cap a pair is not priced, so huge inputs take no time or memory;
// at the cap it still is.
TEST(TypingCost, WordsBeyondThePricedLengthAreEqualOrUnreachable) {
    const Engine engine = Engine::build("", EDIT_COSTS);
    // These words are passed without marks, so their length is exactly the cap. Adding marks would
    // push them past it.
    std::string at_cap(pellix::LONGEST_PRICED_WORD, 'a');
    at_cap.replace(10, 2, "bc");
    std::string swapped = at_cap;
    swapped.replace(10, 2, "cb");
    EXPECT_NEAR(pellix::typing_cost(engine, swapped, at_cap, CostModel::Keyboard, 1), 1.52, 1e-9);
    const std::string huge(60000, 'a');
    std::string huge_typo = huge;
    huge_typo[30000] = 's';
    for (const CostModel model : {CostModel::Keyboard, CostModel::Orthography}) {
        // Equality is settled even beyond the cap, so a long word still costs nothing against
        // itself.
        EXPECT_EQ(pellix::typing_cost(engine, huge, huge, model, 1), 0.0);
        EXPECT_EQ(pellix::typing_cost(engine, huge_typo, huge, model, 1), INF);
        // A million operations would cover the 59,999 missing letters, so the infinite cost comes
        // from the length and not from the allowance.
        EXPECT_EQ(pellix::typing_cost(engine, "a", huge, model, 1000000), INF);
        // One byte past the cap on one side is enough. Within the cap this extra doubled letter
        // would be within reach of a single operation.
        EXPECT_EQ(pellix::typing_cost(engine, at_cap + "a", at_cap, model, 1), INF);
    }
}

// Random pairs: a word and a few random edits of it, so that many pairs are
// within reach of one or two operations.
TEST(TypingCost, MoreKeyboardOperationsNeverCostMoreAndOrthographyIsAlwaysFinite) {
    const Engine engine = Engine::build("", EDIT_COSTS);
    // The fixed seed and the plain remainders give the same pairs on every run, as the standard
    // defines the output of mt19937.
    std::mt19937 random(12345);
    // A small set that still contains the letters of the he, ei, ie and final s rules, so the
    // orthography pass meets table rules as well as plain edits.
    const std::string_view letters = "aehinorst";
    auto letter = [&] { return letters[random() % letters.size()]; };
    int reached_with_two_only = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string candidate;
        const std::size_t length = 1 + random() % 12;
        for (std::size_t j = 0; j < length; ++j) {
            candidate += letter();
        }
        std::string typed = candidate;
        for (int edits = static_cast<int>(random() % 4); edits > 0; --edits) {
            // The position may be one past the end, which is valid for an insertion. The other
            // edits check it first and then do nothing, so a pair can have fewer differences than
            // edits. An emptied word gives position 0.
            const std::size_t at = random() % (typed.size() + 1);
            switch (random() % 4) {
            case 0:
                typed.insert(at, 1, letter());
                break;
            case 1:
                if (at < typed.size()) {
                    typed.erase(at, 1);
                }
                break;
            case 2:
                if (at < typed.size()) {
                    typed[at] = letter();
                }
                break;
            default:
                if (at + 1 < typed.size()) {
                    std::swap(typed[at], typed[at + 1]);
                }
                break;
            }
        }
        std::string y;
        std::string c;
        pellix::anchored(y, typed);
        pellix::anchored(c, candidate);
        // Starting at infinity lets the pass with no operations succeed whatever it returns.
        double previous = INF;
        for (int max_edits = 0; max_edits <= 4; ++max_edits) {
            const double cost = pellix::typing_cost(engine, y, c, CostModel::Keyboard, max_edits);
            ASSERT_LE(cost, previous) << typed << " for " << candidate << " with " << max_edits;
            // Here previous holds the cost with one operation, so this counts pairs that only a
            // second operation brings within reach.
            if (max_edits == 2 && std::isinf(previous) && !std::isinf(cost)) {
                ++reached_with_two_only;
            }
            previous = cost;
        }
        ASSERT_TRUE(std::isfinite(pellix::typing_cost(engine, y, c, CostModel::Orthography, 0)));
    }
    EXPECT_GT(reached_with_two_only, 100); // the pairs do exercise the second layer
}

} // namespace
