// The context model: the gain of a word after one or two words on a small
// model, the words a context ends with, and the shipped model.
#include "pellix/context.hpp"
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using pellix::Engine;
using pellix::WordsBefore;

constexpr const char* FIXTURE_LEXICON = "the 773\ncard 500\ncar 520\nunion 400\ncredit 450\n";

// After "credit": card and union gain, car loses; after "my credit" card
// gains more; "bad credit" has a backoff of its own. The lines are out of
// order, one entry is repeated (the last counts) and some are malformed.
constexpr const char* FIXTURE_MODEL = "credit\t-0.76\n"
                                      "credit card\t1.00\n"
                                      "credit card\t3.38\n"
                                      "credit union\t2.9\n"
                                      "credit car\t-1.2\n"
                                      "my credit card\t3.71\n"
                                      "my\t-0.5\n"
                                      "bad credit *\t-0.3\n"
                                      "huge\t12\n"
                                      "Credit car\t2\n"
                                      "credit  car\t2\n"
                                      "credit car\tx\n"
                                      "credit car card\t1 \n"
                                      "a b c d\t1\n"
                                      "no gain\n";

const Engine& fixture_engine() {
    static const Engine engine = Engine::build(FIXTURE_LEXICON, "", FIXTURE_MODEL);
    return engine;
}

TEST(ContextModel, GainsFollowTheirLinesAndBackOff) {
    struct Case {
        const char* before_previous;
        const char* previous;
        const char* word;
        std::optional<double> gain;
    };
    const Case cases[] = {
        {"", "credit", "card", 3.38},        // its own line, the last of two
        {"", "credit", "union", 2.9},        // kept to 0.05
        {"", "credit", "car", -1.2},         // malformed lines after it change nothing
        {"", "credit", "the", -0.76},        // no line: the previous word's backoff
        {"", "credit", "zebra", -0.76},      // a word the model lacks likewise
        {"my", "credit", "card", 3.71},      // a two-word context of its own
        {"my", "credit", "union", 2.9},      // no pair "my credit": the bigram
        {"bad", "credit", "card", 3.08},     // the pair's backoff over the bigram
        {"bad", "credit", "the", -1.06},     // over the previous word's backoff
        {"zebra", "credit", "card", 3.38},   // an unknown word before: the bigram
        {"", "huge", "card", 12.0},          // a word's own gain, in hundredths
        {"", "zebra", "card", std::nullopt}, // the previous word unknown: no context
        {"credit", "card", "the", 0.0},      // a word of the model without a line
    };
    for (const Case& c : cases) {
        const WordsBefore before{c.previous, c.before_previous};
        const std::optional<double> gain = pellix::context_gain(fixture_engine(), before, c.word);
        ASSERT_EQ(gain.has_value(), c.gain.has_value()) << c.before_previous << " " << c.previous;
        if (c.gain) {
            EXPECT_NEAR(*gain, *c.gain, 0.026)
                << c.before_previous << " " << c.previous << " " << c.word;
        }
    }
    // Clamped to the range a follower holds.
    const Engine clamped = Engine::build(FIXTURE_LEXICON, "", "a b\t20\na c\t-9\n");
    EXPECT_NEAR(*pellix::context_gain(clamped, {"a", ""}, "b"), 8.75, 1e-9);
    EXPECT_NEAR(*pellix::context_gain(clamped, {"a", ""}, "c"), -4.0, 1e-9);
}

TEST(ContextModel, AnEngineWithoutAModelHasNoGains) {
    for (const char* model : {"", "no gain\nCAPS\t1\n"}) {
        const Engine engine = Engine::build(FIXTURE_LEXICON, "", model);
        EXPECT_FALSE(pellix::has_context_model(engine)) << model;
        EXPECT_EQ(pellix::context_gain(engine, {"credit", ""}, "card"), std::nullopt);
    }
    const Engine two_texts = Engine::build(FIXTURE_LEXICON, "");
    EXPECT_FALSE(pellix::has_context_model(two_texts));
    EXPECT_TRUE(pellix::has_context_model(fixture_engine()));
}

TEST(ContextModel, TheWordsBeforeAreThoseEndingTheContextAfterWhiteSpace) {
    struct Case {
        const char* context;
        std::optional<WordsBefore> before;
    };
    const Case cases[] = {
        {"my credit ", WordsBefore{"credit", "my"}},
        {"It was My  Credit\t", WordsBefore{"credit", "my"}},
        {"credit ", WordsBefore{"credit", ""}},
        {"the dog's ", WordsBefore{"dog's", "the"}},
        {"Hello. credit ", WordsBefore{"credit", ""}}, // a sentence end before it
        {"my, credit ", WordsBefore{"credit", ""}},    // a comma before it
        {"naïve credit ", WordsBefore{"credit", ""}},  // a word outside ASCII
        {"my\u00a0credit\u3000", WordsBefore{"credit", "my"}},
        {"credit", std::nullopt}, // glued to the typed word
        {"credit. ", std::nullopt},
        {"credit, ", std::nullopt},
        {"4x4 ", std::nullopt},
        {"co-op ", std::nullopt},
        {"'tis ", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<WordsBefore> before = pellix::words_before(c.context);
        ASSERT_EQ(before.has_value(), c.before.has_value()) << c.context;
        if (before) {
            EXPECT_EQ(before->previous, c.before->previous) << c.context;
            EXPECT_EQ(before->before_previous, c.before->before_previous) << c.context;
        }
    }
}

TEST(ContextModel, TheShippedModelKnowsCommonPhrases) {
    static const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    ASSERT_TRUE(pellix::has_context_model(engine));
    auto gain = [&](const char* before_previous, const char* previous, const char* word) {
        return pellix::context_gain(engine, {previous, before_previous}, word).value_or(-99.0);
    };
    EXPECT_GT(gain("my", "credit", "card"), gain("my", "credit", "car") + 1.0);
    EXPECT_GT(gain("", "more", "than"), gain("", "more", "then") + 1.0);
    EXPECT_GT(gain("you", "shall", "not"), 0.0);
    EXPECT_GT(gain("into", "the", "ground"), gain("into", "the", "found") + 1.0);
}

} // namespace
