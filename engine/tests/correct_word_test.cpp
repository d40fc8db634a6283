// The entry point for a word as typed: word shape, code context, case
// pattern, names, the pronoun I, sentence starts; on a small fixture lexicon
// where "teh" has the single candidate "the", then the robust examples on the
// shipped data.
#include "pellix/correct.hpp"

#include "escaped_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using pellix::Engine;

constexpr std::string_view FIXTURE_LEXICON = "the 773\n"
                                             "i 709\n"
                                             "hello 600\n"
                                             "done 550\n"
                                             "yes 540\n"
                                             "i'm 500\n"
                                             "i've 480\n"
                                             "dont => don't\n"
                                             "im => I'm\n";

const Engine& fixture_engine() {
    static const Engine engine = Engine::build(FIXTURE_LEXICON, "");
    return engine;
}

struct WordCase {
    std::string_view word;
    std::optional<std::string_view> context; // absent: no text could be read
    std::optional<std::string_view> expected;
    char32_t ended_by = U' ';
};

using pellix::testing_support::escaped;

void PrintTo(const WordCase& c, std::ostream* os) {
    *os << '"' << escaped(c.word) << "\" after ";
    if (c.context) {
        *os << '"' << escaped(*c.context) << '"';
    } else {
        *os << "no context";
    }
    if (c.ended_by != U' ') {
        *os << " ended by '" << static_cast<char>(c.ended_by) << "'";
    }
}

class CorrectWordInContext : public testing::TestWithParam<WordCase> {};

TEST_P(CorrectWordInContext, GivesTheExpectedReplacement) {
    const WordCase& c = GetParam();
    const std::optional<std::string> got =
        pellix::correct_word_in_context(fixture_engine(), c.word, c.context, c.ended_by);
    if (c.expected) {
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, *c.expected);
    } else {
        EXPECT_EQ(got, std::nullopt);
    }
}

constexpr std::nullopt_t NONE = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    CaseAndSentences, CorrectWordInContext,
    testing::Values(WordCase{"teh", NONE, "the"}, WordCase{"teh", "Hello. ", "The"},
                    WordCase{"Teh", "Hello. ", "The"},
                    WordCase{"Teh", "I saw ", NONE}, // a capital inside a sentence: a name
                    WordCase{"Teh", NONE, NONE}, WordCase{"teh", "I saw ", "the"},
                    // A known word is only capitalised at a sentence start.
                    WordCase{"hello", "Done. ", "Hello"}, WordCase{"Hello", "Done. ", NONE},
                    WordCase{"hello", "I said ", NONE},
                    // The pronoun needs a context, even an empty one.
                    WordCase{"i", "", "I"}, WordCase{"i", "and ", "I"}, WordCase{"i", NONE, NONE},
                    WordCase{"I", "and ", NONE}, WordCase{"i'm", "so ", "I'm"},
                    WordCase{"i've", "", "I've"}, WordCase{"i'm", NONE, NONE},
                    // Contraction rules, capitalised like any fix.
                    WordCase{"im", NONE, "I'm"}, WordCase{"im", "so ", "I'm"},
                    WordCase{"dont", NONE, "don't"}, WordCase{"Dont", "Yes. ", "Don't"},
                    WordCase{"Dont", "I ", NONE}, WordCase{"dont", "Yes. ", "Don't"}));

INSTANTIATE_TEST_SUITE_P(
    WordShapes, CorrectWordInContext,
    testing::Values(WordCase{"THE", "Hello. ", NONE}, WordCase{"TEH", NONE, NONE},
                    WordCase{"tHe", NONE, NONE}, WordCase{"tEh", "Hello. ", NONE},
                    WordCase{"hello2", NONE, NONE}, WordCase{"co-op", NONE, NONE},
                    WordCase{"na\xC3\xAFve", NONE, NONE}, WordCase{"don\xE2\x80\x99t", NONE, NONE},
                    WordCase{"'teh", NONE, NONE}, WordCase{"", "", NONE},
                    WordCase{"T", "Hi. ", NONE}, WordCase{"\xFF", NONE, NONE}));

INSTANTIATE_TEST_SUITE_P(
    NamesAndEndings, CorrectWordInContext,
    testing::Values(
        // A final apostrophe belongs to the text: a possessive, elision or quote.
        WordCase{"teh'", NONE, NONE}, WordCase{"teh'", "Hello. ", NONE},
        WordCase{"i'", "so ", NONE}, WordCase{"hello'", "Done. ", NONE},
        // Glued to an address, path or file name before it.
        WordCase{"teh", "report.", NONE}, WordCase{"teh", "jsmith@", NONE},
        WordCase{"teh", "docs/", NONE}, WordCase{"teh", "C:\\dir\\", NONE},
        WordCase{"teh", "http:", NONE}, WordCase{"i", "a@", NONE},
        WordCase{"teh", "report. ", "The"}, // white space after the period: a new sentence
        // An i ended by a period is an abbreviation's letter, not the pronoun.
        WordCase{"i", "so ", NONE, U'.'}, WordCase{"i", "so ", "I", U','},
        WordCase{"i'm", "so ", "I'm", U'.'}, WordCase{"teh", "so ", "the", U'.'},
        WordCase{"i", "Done. ", "I", U'.'})); // a sentence start is still one

INSTANTIATE_TEST_SUITE_P(
    CodeContexts, CorrectWordInContext,
    testing::Values(
        WordCase{"teh", "x = ", NONE}, WordCase{"teh", "if (a < b) ", NONE},
        WordCase{"teh", "my_var ", NONE}, WordCase{"i", "a; ", NONE}, WordCase{"teh", "{ ", NONE},
        // Only the last line counts for code characters.
        WordCase{"teh", "x = 1;\nthen ", "the"}, WordCase{"teh", "```\ncode\n```\nand ", "the"},
        WordCase{"teh", "```\nfenced ", NONE}, WordCase{"teh", "```\na\n```\nb\n````\nc ", NONE},
        WordCase{"teh", "``````\n", "the"})); // two fences, no overlap

TEST(CorrectWord, SentenceStartCountsOnlyWithAContext) {
    const Engine& engine = fixture_engine();
    EXPECT_EQ(pellix::correct_word(engine, "hello", std::nullopt, true), std::nullopt);
    EXPECT_EQ(pellix::correct_word(engine, "Teh", std::nullopt, true), std::nullopt);
    EXPECT_EQ(pellix::correct_word(engine, "hello", "", true), "Hello");
    EXPECT_EQ(pellix::correct_word(engine, "Teh", "", true), "The");
}

// The pipeline's pre-check: a word that neither call changes is dropped.
TEST(CorrectWord, PreCheckDropsOnlyWordsNoContextCouldChange) {
    const Engine& engine = fixture_engine();
    auto could_change = [&](std::string_view word) {
        return pellix::correct_word(engine, word, std::nullopt, false).has_value() ||
               pellix::correct_word_in_context(engine, word, "x. ").has_value();
    };
    EXPECT_FALSE(could_change("Hello"));
    EXPECT_TRUE(could_change("hello"));
    EXPECT_TRUE(could_change("teh"));
}

// The examples that do not hang on exact scores, on the shipped lexicon.
class ShippedData : public testing::Test {
protected:
    static Engine& engine() {
        static Engine engine =
            Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
        return engine;
    }
};

TEST_F(ShippedData, CommonTyposAreFixed) {
    EXPECT_EQ(pellix::find_fix(engine(), "teh"), "the");
    EXPECT_EQ(pellix::find_fix(engine(), "recieve"), "receive");
    EXPECT_EQ(pellix::find_fix(engine(), "adn"), "and");
    EXPECT_EQ(pellix::correct_word_in_context(engine(), "Teh", "Hello. "), "The");
    EXPECT_EQ(pellix::correct_word(engine(), "im", std::nullopt, false), "I'm");
    EXPECT_EQ(pellix::correct_word_in_context(engine(), "i", "and "), "I");
}

TEST_F(ShippedData, KnownAndLearnedWordsAreLeftAlone) {
    for (const std::string_view word : {"the", "receive", "their", "occurred", "aardvark"}) {
        ASSERT_TRUE(pellix::is_known_word(engine(), word)) << word;
        EXPECT_EQ(pellix::find_fix(engine(), word), std::nullopt) << word;
    }
    pellix::learn_word(engine(), "Occured");
    EXPECT_EQ(pellix::find_fix(engine(), "occured"), std::nullopt);
    EXPECT_EQ(pellix::correct_word_in_context(engine(), "occured", "It "), std::nullopt);
}

} // namespace
