// Word tracking and context of pellix-fix on a small fixture lexicon.
#include "text_fixer.hpp"

#include "escaped_text.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using pellix::Engine;
using pellix::fix_tool::FixCounts;

constexpr std::string_view LEXICON = "the 773\ni 709\nhello 600\ndon't 500\nword 480\n"
                                     "dont => don't\nim => I'm\n";

const Engine& engine() {
    static const Engine fixture = Engine::build(LEXICON, "");
    return fixture;
}

std::string fixed(std::string_view text) {
    FixCounts counts;
    return pellix::fix_tool::fix_text(engine(), text, counts);
}

struct TextCase {
    std::string_view input;
    std::string_view output;
};

using pellix::testing_support::escaped;

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << escaped(c.input) << '"';
}

class FixText : public testing::TestWithParam<TextCase> {};

TEST_P(FixText, CorrectsLikeTheWorker) {
    EXPECT_EQ(fixed(GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Words, FixText,
    testing::Values(
        // After "!" and "?" a sentence starts; after the ";" the line reads as code.
        TextCase{"teh teh, teh! teh? teh: teh; teh.", "the the, the! The? The: the; teh."},
        TextCase{"hello. teh cat", "hello. The cat"},
        // The context is the corrected text: "i" became "I", "teh" a sentence start.
        TextCase{"i saw teh. teh ", "I saw the. The "}, TextCase{"dont do it ", "don't do it "},
        TextCase{"im here ", "I'm here "}, TextCase{"don't teh ", "don't the "},
        // Only the seven separators correct: not a line end, a tab, a quote, the end.
        TextCase{"teh\nteh\r\nteh\tteh\"teh", "teh\nteh\r\nteh\tteh\"teh"},
        // Glued to a digit or an apostrophe before it, a word is part of a token.
        TextCase{"3teh teh3 'teh ", "3teh teh3 'teh "},
        TextCase{"na\xC3\xAFve teh ", "na\xC3\xAFve the "}, TextCase{"x = teh ", "x = teh "},
        TextCase{"x = 1\nteh ", "x = 1\nthe "},
        // Names written without spaces, abbreviations with i, final apostrophes.
        TextCase{"teh.teh docs/teh a@teh.teh b:teh c\\teh ",
                 "the.teh docs/teh a@teh.teh b:teh c\\teh "},
        TextCase{"so i.e. i. i, teh' ", "so i.e. i. I, teh' "},
        // Bytes that are not UTF-8 are copied and end words.
        TextCase{"\xFFteh \xC3 teh \xE2\x80", "\xFFthe \xC3 the \xE2\x80"}, TextCase{"", ""}));

// An open code fence before the word keeps it as typed while the fence lies
// within the context.
TEST(FixText, ContextIsTheLast200Characters) {
    auto after_fence = [](std::string_view piece, int times) {
        std::string text = "```\n";
        for (int i = 0; i < times; ++i) {
            text += piece;
        }
        return text + "teh ";
    };
    // 154 and 254 characters after the fence: seen, then out of sight.
    EXPECT_EQ(fixed(after_fence("word ", 30)), after_fence("word ", 30));
    EXPECT_EQ(fixed(after_fence("word ", 50)), after_fence("word ", 50).replace(254, 3, "the"));
    // Counted in UTF-16 units, as the program reads an application's text:
    // two characters outside the BMP and a space are five units, 39 of them
    // 195 (seen), 51 of them 255 (out of sight) though only 153 characters.
    const std::string_view wide = "\xF0\x9F\x98\x80\xF0\x9F\x98\x80 ";
    EXPECT_EQ(fixed(after_fence(wide, 39)), after_fence(wide, 39));
    const std::string far = after_fence(wide, 51);
    EXPECT_EQ(fixed(far), far.substr(0, far.size() - 4) + "the ");
}

TEST(FixText, CountsWordsSeenAndChanged) {
    FixCounts counts;
    pellix::fix_tool::fix_text(engine(), "teh word hello. 3teh teh", counts);
    EXPECT_EQ(counts.words_seen, 3U); // the glued and the unfinished words are not asked
    EXPECT_EQ(counts.words_changed, 1U);
}

TEST(FixText, TextWithoutWordsIsCopiedByteForByte) {
    std::mt19937 rng(3);
    using namespace std::string_view_literals;
    // String-view literals keep the NUL byte, which a plain literal would end at.
    const std::string_view pieces[] = {" "sv,    "."sv,    "!"sv,        "\n"sv,
                                       "\r\n"sv, "\t"sv,   "7"sv,        "'"sv,
                                       "\xFF"sv, "\xC3"sv, "\xE2\x80"sv, "\xF0\x9F\x98\x80"sv,
                                       "```"sv,  "="sv,    "\x00"sv};
    // A fix changes only letters, apostrophes and spaces (as in "a lot").
    auto non_word_bytes = [](std::string_view text) {
        std::string kept;
        for (const char c : text) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == ' ')) {
                kept += c;
            }
        }
        return kept;
    };
    bool saw_nul = false;
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (std::size_t i = rng() % 40; i > 0; --i) {
            text += pieces[rng() % std::size(pieces)];
        }
        saw_nul = saw_nul || text.find('\0') != std::string::npos;
        EXPECT_EQ(fixed(text), text);
        // With words mixed in, the words alone may change.
        const std::string mixed = text + "teh" + text + "Teh.i" + text;
        EXPECT_EQ(non_word_bytes(fixed(mixed)), non_word_bytes(mixed));
    }
    EXPECT_TRUE(saw_nul);
}

} // namespace
