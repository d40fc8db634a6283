// The caution layer's predicates over text alone, on strings only: which of
// them hold for a word and its fix does not hang on the word lists, so a
// change of data cannot move a word from one rule to another here.
#include "../src/lib/caution_rules.hpp"

#include "escaped_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using pellix::testing_support::escaped;
namespace detail = pellix::detail;

using WordAndFix = bool (*)(std::string_view, std::string_view);

struct PairCase {
    const char* rule;
    WordAndFix holds;
    std::string_view word;
    std::string_view fix;
    bool expected;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.rule << ": \"" << escaped(c.word) << "\" to \"" << escaped(c.fix) << '"';
}

class CautionText : public testing::TestWithParam<PairCase> {};

TEST_P(CautionText, HoldsForTheWordAndFixAlone) {
    const PairCase& c = GetParam();
    EXPECT_EQ(c.holds(c.word, c.fix), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CautionText,
    testing::Values(
        // Three of a letter the fix does not keep doubled; a bounced key is
        // mended to a double.
        PairCase{"drawn_out", detail::drawn_out, "sooo", "so", true},
        PairCase{"drawn_out", detail::drawn_out, "willl", "will", false},
        PairCase{"drawn_out", detail::drawn_out, "looong", "long", true},
        // Before an apostrophe the word stays; a split's space and the
        // capital I do not count.
        PairCase{"stem_changed", detail::stem_changed, "apt's", "art's", true},
        PairCase{"stem_changed", detail::stem_changed, "did'nt", "didn't", false},
        PairCase{"stem_changed", detail::stem_changed, "ican't", "I can't", false},
        PairCase{"stem_changed", detail::stem_changed, "teh", "the", false},
        // Only the possessive's apostrophe dropped.
        PairCase{"possessive_dropped", detail::possessive_dropped, "maintainer's", "maintainers",
                 true},
        PairCase{"possessive_dropped", detail::possessive_dropped, "cronie's", "Cronies", true},
        PairCase{"possessive_dropped", detail::possessive_dropped, "shit's", "shits", true},
        PairCase{"possessive_dropped", detail::possessive_dropped, "maintainer's", "maintains",
                 false},
        // The e an apostrophe stands for, in an ending only.
        PairCase{"elided_e", detail::elided_e, "op'ning", "opening", true},
        PairCase{"elided_e", detail::elided_e, "overpower'd", "overpowered", true},
        PairCase{"elided_e", detail::elided_e, "asl'ep", "asleep", false},
        PairCase{"elided_e", detail::elided_e, "'tis", "etis", false},
        // Two edits or more, a swap counting one.
        PairCase{"far_apart", detail::far_apart, "teh", "the", false},
        PairCase{"far_apart", detail::far_apart, "recieve", "receive", false},
        PairCase{"far_apart", detail::far_apart, "gensub", "gents", true},
        // Two letters or more only left out, unless they stutter.
        PairCase{"letters_dropped", detail::letters_dropped, "openssh", "opens", true},
        PairCase{"letters_dropped", detail::letters_dropped, "chainiks", "chains", true},
        PairCase{"letters_dropped", detail::letters_dropped, "dependendencies", "dependencies",
                 false},
        PairCase{"letters_dropped", detail::letters_dropped, "combinining", "combining", false},
        PairCase{"letters_dropped", detail::letters_dropped, "wiht", "with", false}));

struct ContextCase {
    std::optional<std::string_view> context;
    bool tagged;
    bool hyphenated;
};

void PrintTo(const ContextCase& c, std::ostream* os) {
    *os << (c.context ? '"' + escaped(*c.context) + '"' : std::string("no context"));
}

class CautionContext : public testing::TestWithParam<ContextCase> {};

TEST_P(CautionContext, ReadsTheTextBeforeTheWord) {
    const ContextCase& c = GetParam();
    EXPECT_EQ(detail::tagged(c.context), c.tagged);
    EXPECT_EQ(detail::in_hyphenated_word(c.context), c.hyphenated);
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, CautionContext,
    testing::Values(ContextCase{std::nullopt, false, false}, ContextCase{"", false, false},
                    ContextCase{"see #", true, false}, ContextCase{"find / -", true, false},
                    ContextCase{"Configure with --disable-", true, true},
                    ContextCase{"coldfusion-", false, true}, ContextCase{"Use dpkg-", false, true},
                    ContextCase{"a - ", false, false}, ContextCase{" -", true, false},
                    ContextCase{"the ", false, false}));

TEST(CautionText, LettersOfDropApostrophesSpacesAndCapitals) {
    EXPECT_EQ(detail::letters_of("I can't"), "icant");
    EXPECT_EQ(detail::letters_of("Out of"), "outof");
    EXPECT_EQ(detail::letters_of(""), "");
}

TEST(CautionText, GrammarWordsAreTheClosedClassesOnly) {
    for (const std::string_view word : {"the", "of", "can't", "you're", "a", "wouldn't"}) {
        EXPECT_TRUE(detail::grammar_word(word)) << word;
    }
    for (const std::string_view word : {"like", "well", "log", "file", "The", ""}) {
        EXPECT_FALSE(detail::grammar_word(word)) << word;
    }
}

} // namespace
