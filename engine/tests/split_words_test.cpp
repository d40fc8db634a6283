// Words typed with the space between them missed: which splits are plausible,
// how a split competes with the ranked words in the decision, and the text
// and capitals of the replacement; on small lexicons whose numbers are
// chosen here, then on the shipped data.
#include "pellix/correct.hpp"

#include "escaped_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pellix::Engine;
using pellix::FixReason;
using pellix::testing_support::escaped;

std::vector<std::string> split_texts(const Engine& engine, std::string_view word) {
    std::vector<std::string> texts;
    for (const pellix::SplitCandidate& split : pellix::split_candidates(engine, word)) {
        texts.push_back(pellix::split_text(split));
    }
    return texts;
}

TEST(SplitCandidates, BothPartsMustBePlausibleWords) {
    // x is a word but no single letter stands alone except a and i; zz is
    // too rare for a two-letter word, vs too rare to be offered at all.
    const Engine engine = Engine::build("a 736\ni 709\nx 700\nam 600\nbird 500\nzz 480\n"
                                        "vs 149\ndon't 600\nknow 650\n",
                                        "");
    using Texts = std::vector<std::string>;
    EXPECT_EQ(split_texts(engine, "abird"), (Texts{"a bird"}));
    EXPECT_EQ(split_texts(engine, "iam"), (Texts{"I am"}));
    EXPECT_EQ(split_texts(engine, "xam"), Texts{});
    EXPECT_EQ(split_texts(engine, "zzbird"), Texts{});
    EXPECT_EQ(split_texts(engine, "birdvs"), Texts{});
    EXPECT_EQ(split_texts(engine, "don'tknow"), (Texts{"don't know"}));
    // The articles agree with the next word's first letter, or it is no pair.
    const Engine articles =
        Engine::build("a 736\nan 700\nand 740\nhour 600\nlong 600\nunit 500\n", "");
    EXPECT_EQ(split_texts(articles, "aand"), Texts{});
    EXPECT_EQ(split_texts(articles, "anlong"), Texts{});
    EXPECT_EQ(split_texts(articles, "along"), (Texts{"a long"}));
    EXPECT_EQ(split_texts(articles, "anhour"), (Texts{"an hour"}));
    EXPECT_EQ(split_texts(articles, "aunit"), (Texts{"a unit"}));
    // Abbreviations without a vowel, and the affixes that build one longer
    // word, make no pair.
    const Engine shapes =
        Engine::build("th 591\nmr 564\ndog 510\nless 553\nmeta 369\nbird 500\nby 700\n", "");
    EXPECT_EQ(split_texts(shapes, "thbird"), Texts{});
    EXPECT_EQ(split_texts(shapes, "birdmr"), Texts{});
    EXPECT_EQ(split_texts(shapes, "dogless"), Texts{});
    EXPECT_EQ(split_texts(shapes, "metabird"), Texts{});
    EXPECT_EQ(split_texts(shapes, "birdby"), (Texts{"bird by"}));
    // Known words and contraction forms never reach the search.
    EXPECT_EQ(split_texts(Engine::build("a 736\nbird 500\nabird 0\n", ""), "abird"), Texts{});
    EXPECT_EQ(split_texts(Engine::build("a 736\nlot 600\nalot => a lot\n", ""), "alot"), Texts{});
}

TEST(SplitCandidates, ScoresAreThePairsFrequencyLessTheMissedSpace) {
    const Engine engine = Engine::build("of 740\nthe 773\noft 400\nhe 720\n", "");
    const std::vector<pellix::SplitCandidate> splits = pellix::split_candidates(engine, "ofthe");
    ASSERT_EQ(splits.size(), 2U);
    EXPECT_EQ(pellix::split_text(splits[0]), "of the");
    EXPECT_NEAR(splits[0].score, 7.40 + 7.73 - 9.0 - pellix::MISSED_SPACE_COST, 1e-9);
    EXPECT_EQ(pellix::split_text(splits[1]), "oft he");
    EXPECT_EQ(splits[1].first_score, 400);
    EXPECT_EQ(splits[1].second_score, 720);
}

struct SplitDecisionCase {
    std::string_view lexicon;
    std::string_view word;
    FixReason reason;
    std::optional<std::string_view> fix;
};

void PrintTo(const SplitDecisionCase& c, std::ostream* os) {
    *os << c.word << " with " << escaped(c.lexicon);
}

class SplitDecision : public testing::TestWithParam<SplitDecisionCase> {};

TEST_P(SplitDecision, TheSplitCompetesUnderTheLeadAndRarityRules) {
    const SplitDecisionCase& c = GetParam();
    const Engine engine = Engine::build(c.lexicon, "");
    const pellix::FixDecision decision = pellix::find_fix_explained(engine, c.word);
    EXPECT_EQ(decision.reason, c.reason);
    EXPECT_EQ(decision.fix, c.fix);
}

// Split scores: (a + b) / 100 - 9 - 0.5. Without edit rules a one-word
// candidate's orthography cost is 1.0 plus 3.5 an operation.
INSTANTIATE_TEST_SUITE_P(
    Steps, SplitDecision,
    testing::Values(
        // of the 5.63; other needs two operations (K infinite): about -1.6.
        SplitDecisionCase{"of 740\nthe 773\nother 640\n", "ofthe", FixReason::Split, "of the"},
        // what I 4.51 against what by one extra letter (K 3.0): 3.70, a lead
        // of 0.81; with i at 709 the split scores 4.28 and leads by 0.58 only.
        SplitDecisionCase{"what 669\ni 732\n", "whati", FixReason::Split, "what I"},
        SplitDecisionCase{"what 669\ni 709\n", "whati", FixReason::LeadTooSmall, std::nullopt},
        // we men 2.88 against women by a vowel (K 2.0): at 556 women scores 3.56
        // and clearly leads; at 540 (3.40) it does not, and the third word is
        // not typed in place of the two.
        SplitDecisionCase{"we 669\nmen 569\nwomen 556\n", "wemen", FixReason::Fix, "women"},
        SplitDecisionCase{"we 669\nmen 569\nwomen 540\n", "wemen", FixReason::LeadTooSmall,
                          std::nullopt},
        // A split whose rarer word is below the lowest fix score blocks like a
        // rare word ranked first (zebra foo -1.5 or -0.9, zebra itself about -4).
        SplitDecisionCase{"zebra 600\nfoo 200\n", "zebrafoo", FixReason::RareBest, std::nullopt},
        SplitDecisionCase{"zebra 600\nfoo 260\n", "zebrafoo", FixReason::Split, "zebra foo"},
        // So does a pair that is rare as a whole (zebra foo -1.9).
        SplitDecisionCase{"zebra 500\nfoo 260\n", "zebrafoo", FixReason::RareBest, std::nullopt},
        // Of two splits the clearly better one wins; two equal ones block.
        SplitDecisionCase{"of 740\ntheir 700\nofth 500\neir 500\n", "oftheir", FixReason::Split,
                          "of their"},
        SplitDecisionCase{"abc 500\nde 600\nab 600\ncde 500\n", "abcde", FixReason::LeadTooSmall,
                          std::nullopt}));

TEST(SplitDecision, LearnedWordsCountAsWords) {
    Engine engine = Engine::build("of 740\n", "");
    EXPECT_EQ(pellix::find_fix(engine, "ofpellix"), std::nullopt);
    pellix::learn_word(engine, "Pellix");
    EXPECT_EQ(pellix::find_fix_explained(engine, "ofpellix").fix, "of pellix");
    pellix::unlearn_word(engine, "pellix");
    EXPECT_EQ(pellix::find_fix(engine, "ofpellix"), std::nullopt);
}

struct TypedCase {
    std::string_view word;
    std::optional<std::string_view> context; // absent: no text could be read
    std::optional<std::string_view> expected;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << '"' << c.word << "\" after " << (c.context ? escaped(*c.context) : "no context");
}

class ShippedRunTogether : public testing::TestWithParam<TypedCase> {
protected:
    static const Engine& engine() {
        static const Engine engine =
            Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
        return engine;
    }
};

TEST_P(ShippedRunTogether, GivesTheExpectedReplacement) {
    const TypedCase& c = GetParam();
    EXPECT_EQ(pellix::correct_word_in_context(engine(), c.word, c.context), c.expected);
}

constexpr std::nullopt_t NONE = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Splits, ShippedRunTogether,
    testing::Values(TypedCase{"andthe", NONE, "and the"}, TypedCase{"ofthe", NONE, "of the"},
                    TypedCase{"inthe", NONE, "in the"}, TypedCase{"tothe", NONE, "to the"},
                    TypedCase{"itis", NONE, "it is"}, TypedCase{"thisis", NONE, "this is"},
                    TypedCase{"forthe", NONE, "for the"}, TypedCase{"onthe", NONE, "on the"},
                    TypedCase{"isthe", NONE, "is the"}, TypedCase{"whenthe", NONE, "when the"},
                    TypedCase{"whati", NONE, "what I"}, TypedCase{"whati", "so ", "what I"},
                    // The first word's capital, as for any fix.
                    TypedCase{"Andthe", "It rained. ", "And the"},
                    TypedCase{"andthe", "It rained. ", "And the"},
                    TypedCase{"Andthe", "I saw ", NONE}));

INSTANTIATE_TEST_SUITE_P(
    NoSplits, ShippedRunTogether,
    testing::Values(TypedCase{"into", NONE, NONE}, TypedCase{"someone", NONE, NONE},
                    TypedCase{"cannot", NONE, NONE}, TypedCase{"together", NONE, NONE},
                    TypedCase{"teh", NONE, "the"}, TypedCase{"recieve", NONE, "receive"},
                    TypedCase{"thankyou", NONE, "thank you"}));

} // namespace
