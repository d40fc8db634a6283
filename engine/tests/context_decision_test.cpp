// The decision with the words before the typed word: the context settles
// close contenders and can hold a fix back; without a known context the
// decision is the one without.
#include "pellix/context.hpp"
#include "pellix/correct.hpp"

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

} // namespace
