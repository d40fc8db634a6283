// The decision with the words before the typed word: the context settles
// close contenders and can hold a fix back; without a known context the
// decision is the one without.
#include "pellix/context.hpp"
#include "pellix/correct.hpp"
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using pellix::Engine;

// car and card tie closely for "cadr"; the model knows which follows
// "credit" and that "gold" does not follow "the".
constexpr const char* LEXICON = "the 773\nmy 700\ncar 510\ncard 500\ncredit 450\ngold 480\n"
                                "goldy 100\n";
constexpr const char* MODEL = "credit\t-0.7\n"
                              "credit card\t3.4\n"
                              "credit car\t-1.2\n"
                              "the\t-0.2\n"
                              "the gold\t-2.0\n"
                              "my\t-0.3\n";

const Engine& engine() {
    static const Engine e = Engine::build(LEXICON, "", MODEL);
    return e;
}

TEST(ContextDecision, SettlesCloseContendersWhereTheWordsBeforeAreKnown) {
    struct Case {
        const char* word;
        std::optional<std::string> context;
        std::optional<std::string> fix;
    };
    const Case cases[] = {
        {"cadr", "my credit ", "card"},       {"cadr", "credit ", "card"},
        {"cadr", std::nullopt, std::nullopt}, // no context: the lead is too small
        {"cadr", "my ", std::nullopt},        // a context without evidence either way
        {"cadr", "Credit. ", "Cadr"},         // a sentence end: nothing known before
        {"cadr", "debit ", std::nullopt},     // a word the model lacks
        {"cadr", "credit, ", std::nullopt},   // a comma parts the words
    };
    for (const Case& c : cases) {
        const std::optional<std::string_view> context =
            c.context ? std::optional<std::string_view>(*c.context) : std::nullopt;
        EXPECT_EQ(pellix::correct_word_in_context(engine(), c.word, context), c.fix)
            << c.word << " after " << c.context.value_or("(none)");
    }
}

TEST(ContextDecision, WithoutAKnownContextDecidesAsWithout) {
    const Engine plain = Engine::build(LEXICON, "");
    for (const char* word : {"cadr", "crdit", "goold", "thw", "myy"}) {
        for (const char* context : {"", "Hello. ", "debit ", "x. "}) {
            EXPECT_EQ(pellix::correct_word_in_context(engine(), word, context),
                      pellix::correct_word_in_context(plain, word, context))
                << word << " after " << context;
        }
        EXPECT_EQ(pellix::find_fix(engine(), word), pellix::find_fix(plain, word)) << word;
    }
}

TEST(ContextDecision, LeavesAFixThatDoesNotFitTheWordsBefore) {
    EXPECT_EQ(pellix::correct_word_in_context(engine(), "goold", "my "), "gold");
    const pellix::WordsBefore before{"the", ""};
    const pellix::FixDecision decision =
        pellix::find_fix_explained(engine(), "goold", true, &before);
    ASSERT_EQ(decision.fix, "gold");
    const std::string context = "the ";
    EXPECT_EQ(pellix::caution(engine(), "goold", false, decision, std::string_view(context)),
              pellix::Caution::OutOfContext);
    EXPECT_EQ(pellix::correct_word_in_context(engine(), "goold", context), std::nullopt);
}

// "form" is one swap from "from", which follows "came"; "form" itself does
// not, but follows "a". "realise" and "realize" are one word spelled two ways.
constexpr const char* REAL_WORD_LEXICON = "the 773\na 760\nfrom 665\nto 700\nform 542\n"
                                          "came 500\nrealize 450\nrealise 300\n";
constexpr const char* REAL_WORD_MODEL = "came\t-0.5\n"
                                        "came from\t2.0\n"
                                        "came form\t-2.0\n"
                                        "a\t-0.5\n"
                                        "a form\t1.0\n"
                                        "a from\t-3.0\n"
                                        "to\t-0.5\n"
                                        "to realize\t2.5\n"
                                        "to realise\t-2.0\n";

TEST(ContextDecision, RealWordStepChangesAKnownWordOnlyWhereTheWordsBeforeRuleItOut) {
    Engine e = Engine::build(REAL_WORD_LEXICON, "", REAL_WORD_MODEL);
    auto fix = [&](const char* word, std::optional<std::string_view> context) {
        return pellix::correct_word_in_context(e, word, context);
    };
    EXPECT_EQ(fix("form", "it came "), std::nullopt) << "off unless turned on";
    pellix::set_real_word_step(e, true);
    struct Case {
        const char* word;
        std::optional<std::string_view> context;
        std::optional<std::string> fix;
    };
    const Case cases[] = {
        {"form", "it came ", "from"},         // a slip the words before rule out
        {"form", "a ", std::nullopt},         // fits the words before
        {"form", std::nullopt, std::nullopt}, // nothing known before
        {"form", "the ", std::nullopt},       // a word the model lacks
        {"Form", "it came ", std::nullopt},   // a name inside a sentence
        {"realise", "to ", std::nullopt},     // a spelling of the same word
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fix(c.word, c.context), c.fix)
            << c.word << " after " << c.context.value_or("(none)");
    }
    const pellix::WordsBefore before{"came", "it"};
    EXPECT_EQ(pellix::find_fix_explained(e, "form", true, &before).reason,
              pellix::FixReason::RealWord);
    EXPECT_EQ(pellix::find_fix(e, "form"), std::nullopt);

    // Taught (an undo of the fix teaches it), the word stays until unlearned.
    pellix::learn_word(e, "form");
    EXPECT_EQ(fix("form", "it came "), std::nullopt);
    EXPECT_EQ(pellix::word_score(e, "form"), 542) << "a taught word keeps its score";
    pellix::unlearn_word(e, "form");
    EXPECT_EQ(fix("form", "it came "), "from");
}

} // namespace
