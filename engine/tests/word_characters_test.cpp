// The tracking rule shared by the worker and pellix-fix, and the context cut
// in UTF-16 units that both apply.
#include "pellix/unicode.hpp"
#include "pellix/word_characters.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace {

using pellix::WordStep;

// One row of the rule's table. The in_word flag is the state before the character is read, so one
// character can need two rows: the ASCII apostrophe gives Grow inside a word but End outside one.
struct StepCase {
    bool in_word;
    char32_t c;
    WordStep step;
};

class WordSteps : public testing::TestWithParam<StepCase> {};

// The character is printed as a number, since C++20 streams refuse a char32_t.
TEST_P(WordSteps, FollowTheTrackingRule) {
    const StepCase& c = GetParam();
    EXPECT_EQ(pellix::word_step(c.in_word, c.c), c.step)
        << "U+" << std::hex << static_cast<unsigned>(c.c) << " in word " << c.in_word;
}

INSTANTIATE_TEST_SUITE_P(
    Characters, WordSteps,
    testing::Values(StepCase{false, U'a', WordStep::Grow}, StepCase{true, U'Z', WordStep::Grow},
                    StepCase{true, U'\u00E9', WordStep::Grow}, // é
                    StepCase{false, U'\u00AA', WordStep::Grow},
                    StepCase{true, U'\u00A9', WordStep::End}, // ©, not Alphabetic
                    StepCase{true, U'\'', WordStep::Grow}, StepCase{false, U'\'', WordStep::End},
                    StepCase{true, U'\u2019', WordStep::End}, // the typographic apostrophe
                    StepCase{true, U' ', WordStep::Attempt},
                    StepCase{true, U'?', WordStep::Attempt},
                    StepCase{true, U';', WordStep::Attempt}, StepCase{false, U'.', WordStep::End},
                    StepCase{true, U'\t', WordStep::End}, StepCase{true, U'\n', WordStep::End},
                    StepCase{true, U'7', WordStep::End}, StepCase{true, U'-', WordStep::End}));

TEST(LastUtf16Units, CountsUnitsAndReadsACutPairAsReplacement) {
    using pellix::last_utf16_units;
    const std::string_view smile = "\xF0\x9F\x98\x80"; // U+1F600, two units
    // Asking for more units than the text has gives the whole text back.
    EXPECT_EQ(last_utf16_units("abc", 10), "abc");
    // The é is two bytes but one UTF-16 unit, so two units reach back over three bytes.
    EXPECT_EQ(last_utf16_units("ab\xC3\xA9", 2), "b\xC3\xA9");
    EXPECT_EQ(last_utf16_units(std::string("a") + std::string(smile), 2), smile);
    EXPECT_EQ(last_utf16_units(std::string("a") + std::string(smile), 3),
              std::string("a") + std::string(smile));
    // The text is three units long, so the last two start at the second half of the pair. That
    // half alone reads as U+FFFD, the three bytes before the b.
    EXPECT_EQ(last_utf16_units(std::string(smile) + "b", 2), "\xEF\xBF\xBD"
                                                             "b");
    EXPECT_EQ(last_utf16_units("a\xFF\xFF", 2), "\xFF\xFF"); // invalid bytes count one each
    EXPECT_EQ(last_utf16_units("abc", 0), "");
}

// The program cuts the application's UTF-16 text and converts it; the cut of
// the UTF-8 text must read the same for any text.
TEST(LastUtf16Units, AgreesWithCuttingTheUtf16Text) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(5);
    // Characters of one, two, three and four UTF-8 bytes; the four-byte one takes two UTF-16
    // units, so some cuts fall inside a pair.
    const std::string_view pieces[] = {"a", " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                       "\n"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (std::size_t i = rng() % 60; i > 0; --i) {
            text += pieces[rng() % std::size(pieces)];
        }
        const std::size_t units = rng() % 40;
        const std::u16string wide = pellix::unicode::utf8_to_utf16(text);
        // The comparison keeps the unsigned subtraction from wrapping when the text is shorter
        // than the cut. With 5 units in the text and 2 wanted, the cut starts at index 3.
        const std::size_t first = wide.size() > units ? wide.size() - units : 0;
        EXPECT_EQ(pellix::last_utf16_units(text, units),
                  pellix::unicode::utf16_to_utf8(std::u16string_view(wide).substr(first)))
            << units;
    }
}

} // namespace
