// Parsing the lexicon and edit-cost texts into an engine: line rules, scores,
// contraction rules, candidate admission and the grouping of edit rules.
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using pellix::Engine;

// The engine keeps views into both texts: a string that dies with the call
// must not be accepted, anything that outlives it must.
template <class Lexicon, class EditCosts>
concept Buildable = requires(Lexicon&& lexicon, EditCosts&& edit_costs) {
    // Forwarding keeps the kind of argument: a plain std::string type stands for a temporary,
    // std::string& for a named string. The concept is thus true just where such a call would
    // compile.
    Engine::build(std::forward<Lexicon>(lexicon), std::forward<EditCosts>(edit_costs));
};
// One temporary string is enough to refuse the call, whichever of the two arguments it is.
static_assert(!Buildable<std::string, std::string_view>);
static_assert(!Buildable<const char (&)[4], std::string>);
static_assert(!Buildable<std::string, std::string>);
// Named strings, literals and views are accepted; the caller must still keep the characters alive
// as long as the engine.
static_assert(Buildable<std::string&, const std::string&>);
static_assert(Buildable<const char (&)[4], std::string_view>);

// One lexicon line and what it must make of the word "abc". A score of 0 and no score differ: with
// 0 the word is known, with nothing it is not.
struct ScoreCase {
    std::string_view line;
    std::optional<std::uint16_t> score; // of the word "abc"; nothing: not a known word
};

class WordLineScore : public testing::TestWithParam<ScoreCase> {};

TEST_P(WordLineScore, ScoreFollowsTheFieldRules) {
    // The text is a named local declared before the engine, so it outlives the views the engine
    // keeps into it.
    const std::string text = std::string(GetParam().line) + "\n";
    const Engine engine = Engine::build(text, "");
    EXPECT_EQ(pellix::word_score(engine, "abc"), GetParam().score) << GetParam().line;
    EXPECT_EQ(pellix::is_known_word(engine, "abc"), GetParam().score.has_value());
}

// The score is everything after the first space and must be a whole number up to 65535, with at
// most one plus sign before it. A trailing space, a second number or 65536 does not drop the line:
// the word stays known with score 0, and large values are not cut down to 65535. Without a space
// after "abc", as with the tab, "abc" is not known at all.
INSTANTIATE_TEST_SUITE_P(
    Lexicon, WordLineScore,
    testing::Values(ScoreCase{"abc 250", 250}, ScoreCase{"abc +250", 250},
                    ScoreCase{"abc 0250", 250}, ScoreCase{"abc 65535", 65535},
                    ScoreCase{"abc 65536", 0}, ScoreCase{"abc 99999999999999999999", 0},
                    ScoreCase{"abc -5", 0}, ScoreCase{"abc 12x", 0}, ScoreCase{"abc ", 0},
                    ScoreCase{"abc +", 0}, ScoreCase{"abc ++5", 0}, ScoreCase{"abc 250 ", 0},
                    ScoreCase{"abc 2 5", 0}, ScoreCase{"abc", std::nullopt},
                    ScoreCase{"abc\t250", std::nullopt}, ScoreCase{"abc=>x 5", std::nullopt}));

TEST(LexiconLines, CrBeforeLfIsDroppedAndTheLastLineNeedsNoTerminator) {
    // The blank lines come in both forms, a bare LF and CR LF, and neither adds to the count of
    // three.
    const Engine engine = Engine::build("crlf 300\r\nlf 301\n\n\r\nlast 302", "");
    EXPECT_EQ(pellix::word_score(engine, "crlf"), 300);
    EXPECT_EQ(pellix::word_score(engine, "lf"), 301);
    EXPECT_EQ(pellix::word_score(engine, "last"), 302);
    EXPECT_EQ(pellix::known_word_count(engine), 3U); // empty lines are no words
}

TEST(LexiconLines, RepeatedWordKeepsTheScoreOfItsLastLine) {
    // The last line wins even with the lower score: 100 replaces 300.
    const Engine engine = Engine::build("dup 300\nother 200\ndup 100\n", "");
    EXPECT_EQ(pellix::word_score(engine, "dup"), 100);
}

TEST(Contractions, SplitAtTheFirstArrowAndLaterRuleWins) {
    const Engine engine = Engine::build("the 773\n"
                                        "foo => bar => baz\n"
                                        "dont => do not\n"
                                        "dont => don't\r\n"
                                        "alot => a lot\n"
                                        "im => I'm",
                                        "");
    // Everything after the first arrow belongs to the replacement, a second arrow included.
    EXPECT_EQ(pellix::contraction_replacement(engine, "foo"), "bar => baz");
    // The later rule replaces "do not", and the CR that ends its line is not part of the
    // replacement.
    EXPECT_EQ(pellix::contraction_replacement(engine, "dont"), "don't");
    EXPECT_EQ(pellix::contraction_replacement(engine, "alot"), "a lot");
    EXPECT_EQ(pellix::contraction_replacement(engine, "im"), "I'm");
    EXPECT_EQ(pellix::contraction_replacement(engine, "the"), std::nullopt);
    // A contraction line is not a word line.
    EXPECT_FALSE(pellix::is_known_word(engine, "dont"));
    EXPECT_FALSE(pellix::is_known_word(engine, "foo"));
    EXPECT_EQ(pellix::known_word_count(engine), 1U);
}

TEST(Candidates, AdmittedByScoreLengthAndLettersInTextOrder) {
    // The two lengths lie on either side of the limit: 32 letters are offered as a candidate, 33
    // are not, despite the higher score.
    const std::string long32(32, 'q');
    const std::string long33(33, 'q');
    // Each limit has a word on both sides. Of the two-letter words, "ok" passes with 514 and "vs"
    // fails with 485; of the longer ones, "edge" passes with 150 and "rare" fails with 149. An
    // apostrophe is allowed, while a capital, a digit, a hyphen or a byte outside ASCII keeps a
    // word out.
    const std::string text = "the 773\n"
                             "a 736\n" // short words need 500
                             "ok 514\n"
                             "vs 485\n"
                             "k 150\n" +
                             long32 + " 600\n" + long33 + " 700\n" +
                             "it's 400\n"
                             "Paris 400\n"
                             "mp3 400\n"
                             "co-op 400\n"
                             "caf\xC3\xA9 400\n"
                             "edge 150\n"
                             "rare 149\n"
                             "broken 12x\n"
                             " 700\n"; // an empty word
    const Engine engine = Engine::build(text, "");

    std::vector<std::string_view> words;
    for (const pellix::CandidateEntry& entry : pellix::candidate_list(engine)) {
        words.push_back(entry.word);
        EXPECT_EQ(pellix::word_score(engine, entry.word), entry.score) << entry.word;
    }
    // The order is that of the text, not of the scores: "ok" with 514 stands before the 32 letters
    // with 600.
    const std::vector<std::string_view> expected{"the", "a", "ok", long32, "it's", "edge"};
    EXPECT_EQ(words, expected);
    // Words that are not offered are still known.
    const std::vector<std::string_view> known{"vs",    "k",           long33, "Paris", "mp3",
                                              "co-op", "caf\xC3\xA9", "rare", "broken"};
    for (const std::string_view word : known) {
        EXPECT_TRUE(pellix::is_known_word(engine, word)) << word;
    }
}

TEST(Candidates, ViewsPointIntoTheLexiconText) {
    const std::string_view text = "hello 400\nworld 300\n";
    const Engine engine = Engine::build(text, "");
    ASSERT_EQ(pellix::candidate_list(engine).size(), 2U);
    // "hello 400" and its LF take 10 bytes, so "world" starts at offset 10. Comparing the
    // addresses, not the letters, shows that the entry is no copy.
    EXPECT_EQ(pellix::candidate_list(engine)[1].word.data(), text.data() + 10);
}

// An edit-cost text, the left side to look up, and the rules expected for it; an empty list means
// that no rule may be found.
struct CostCase {
    std::string_view line;
    std::string_view from;
    std::vector<std::pair<std::string_view, double>> rules; // (to, cost) in order
};

class EditCostLine : public testing::TestWithParam<CostCase> {};

TEST_P(EditCostLine, FieldsSplitAtTabs) {
    const CostCase& c = GetParam();
    const Engine engine = Engine::build("", c.line);
    const auto rules = pellix::edit_rules_for(engine, c.from);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(rules.size(), c.rules.size()) << c.line;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].to, c.rules[i].first);
        // The costs are compared exactly, so the parsed number must be the same double as the
        // literal. Infinity equals itself, whereas a NaN kept as a cost would fail here.
        EXPECT_EQ(rules[i].cost, c.rules[i].second) << c.line;
    }
}

// The cost expected where the third field is no usable number; the rule itself is still kept.
constexpr double INF = std::numeric_limits<double>::infinity();

// A rule needs three fields split by tabs, and fields after the third are ignored. An empty second
// field is valid and gives a rule to nothing. Empty, half-read, NaN and negative costs, even -0,
// become infinite. The rules of "ab" come together in text order although a rule of "xy" stands
// between them, and the lookup wants the whole left side: "a" does not find "ab".
INSTANTIATE_TEST_SUITE_P(
    EditCosts, EditCostLine,
    testing::Values(
        CostCase{"ph\tf\t0.98", "ph", {{"f", 0.98}}}, CostCase{"ie\t\t2.42\n", "ie", {{"", 2.42}}},
        CostCase{"ab\tc\t1.36\r\n", "ab", {{"c", 1.36}}},
        CostCase{"ab\tc\t0.5\tnote\tmore", "ab", {{"c", 0.5}}},
        CostCase{"ab\tc\tx", "ab", {{"c", INF}}}, CostCase{"ab\tc\t", "ab", {{"c", INF}}},
        CostCase{"ab\tc\t1.5x", "ab", {{"c", INF}}}, CostCase{"ab\tc\tnan", "ab", {{"c", INF}}},
        CostCase{"ab\tc\t-1", "ab", {{"c", INF}}}, CostCase{"ab\tc\t-0", "ab", {{"c", INF}}},
        CostCase{"ab\tc", "ab", {}}, CostCase{"ab c 1.5", "ab", {}},
        CostCase{
            "ab\tc\t1\nab\td\t2\nxy\tz\t3\nab\te\t4", "ab", {{"c", 1.0}, {"d", 2.0}, {"e", 4.0}}},
        CostCase{"ab\tc\t1\nab\td\t2\nxy\tz\t3\nab\te\t4", "xy", {{"z", 3.0}}},
        CostCase{"ab\tc\t1", "a", {}}, CostCase{"ab\tc\t1", "", {}}));

TEST(EngineBuild, StartsOnTheStandardLayout) {
    const Engine engine = Engine::build("", "");
    EXPECT_EQ(pellix::engine_layout(engine), pellix::LayoutId::Standard);
    EXPECT_TRUE(pellix::candidate_list(engine).empty());
}

TEST(ShippedTexts, EveryCandidateIsAKnownWordWithItsScore) {
    const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(pellix::candidate_list(engine).empty());
    for (const pellix::CandidateEntry& entry : pellix::candidate_list(engine)) {
        // Stops at the first mismatch, so a general fault does not print a message for each word
        // of the lexicon.
        ASSERT_EQ(pellix::word_score(engine, entry.word), entry.score) << entry.word;
    }
    EXPECT_EQ(pellix::contraction_replacement(engine, "dont"), "don't");
    EXPECT_FALSE(pellix::edit_rules_for(engine, "ei").empty());
}

} // namespace
