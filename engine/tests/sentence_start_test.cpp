// Which contexts make the next word the start of a sentence.
#include "pellix/correct.hpp"

#include "escaped_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// The context is only a view, which is fine here because the cases are built from string literals
// and those live as long as the program.
struct SentenceCase {
    std::string_view context;
    bool starts;
};

using pellix::testing_support::escaped;

// GoogleTest finds this overload through the parameter's namespace and uses it to show the case,
// so it has to stay beside SentenceCase.
void PrintTo(const SentenceCase& c, std::ostream* os) {
    *os << '"' << escaped(c.context) << '"';
}

class SentenceStart : public testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceStart, DecidesFromTheEndOfTheContext) {
    const SentenceCase& c = GetParam();
    EXPECT_EQ(pellix::is_sentence_start(c.context), c.starts) << '"' << c.context << '"';
}

// Closing quotes and brackets may stand between the mark and the white space: in "(see above.) "
// the ")" is passed over and the full stop decides. A mark with no word before it, as in ". ",
// counts too.
INSTANTIATE_TEST_SUITE_P(
    Marks, SentenceStart,
    testing::Values(SentenceCase{"Hi. ", true}, SentenceCase{"Hi! ", true},
                    SentenceCase{"Hi? ", true}, SentenceCase{"See fig. ", true},
                    SentenceCase{"(see above.) ", true}, SentenceCase{"He said \"Hi.\" ", true},
                    SentenceCase{"He said \xE2\x80\x9CHi.\xE2\x80\x9D ", true},
                    SentenceCase{"It's 'done.' ", true}, SentenceCase{"[end.] ", true},
                    // White space is Unicode White_Space: several, tabs, line ends,
                    // no-break space, ideographic space.
                    SentenceCase{"Hi.\t\n  ", true}, SentenceCase{"Hi.\xC2\xA0", true},
                    SentenceCase{"Hi.\xE3\x80\x80", true}, SentenceCase{". ", true},
                    SentenceCase{"x. ", true}));

// A single full stop ends a sentence, but two or more in a row do not, so "Wait.. " is rejected
// like "Wait... ".
INSTANTIATE_TEST_SUITE_P(
    NotEnds, SentenceStart,
    testing::Values(SentenceCase{"Hi.", false}, // glued to the word
                    SentenceCase{"", false}, SentenceCase{"   ", false},
                    SentenceCase{"\" ", false}, // only closing marks
                    SentenceCase{"Wait... ", false}, SentenceCase{"Wait.. ", false},
                    SentenceCase{"Hi, ", false}, SentenceCase{"Hi ", false},
                    SentenceCase{"Hi.\xE2\x80\x8B", false})); // zero width space is not White_Space

// The last token is compared whole and without regard to case: "I.E. " matches, while "Dry. " does
// not match through its first two letters. Closing marks come off first, so "Mrs.) " still counts
// as an abbreviation.
INSTANTIATE_TEST_SUITE_P(
    Abbreviations, SentenceStart,
    testing::Values(SentenceCase{"e.g. ", false}, SentenceCase{"Mr. ", false},
                    SentenceCase{"vs. ", false}, SentenceCase{"No. ", false},
                    SentenceCase{"ask Dr. ", false}, SentenceCase{"I.E. ", false},
                    SentenceCase{"and etc. ", false}, SentenceCase{"approx. ", false},
                    SentenceCase{"Mrs.) ", false}, SentenceCase{"the st. ", false},
                    SentenceCase{"(Jr. ", true}, // the token is "(jr", not an abbreviation
                    SentenceCase{"Now. ", true}, SentenceCase{"Dry. ", true}));

TEST(SentenceStartWithoutContext, IsNeverAStart) {
    EXPECT_FALSE(pellix::is_sentence_start(std::nullopt));
}

TEST(SentenceStartWithBadText, InvalidBytesNeverCrashAndAreNotWhiteSpace) {
    EXPECT_FALSE(pellix::is_sentence_start(std::string_view("Hi.\xFF")));
    EXPECT_TRUE(pellix::is_sentence_start(std::string_view("\xFF\xFE. ")));
    // A three-byte sequence cut short before the space is neither white space nor an end mark.
    EXPECT_FALSE(pellix::is_sentence_start(std::string_view("\xE2\x80 ")));
}

} // namespace
