// Unicode helpers: UTF-8/UTF-16 codec edge cases, property lookups at table
// boundaries, full lowercasing and white-space trimming.
#include "pellix/unicode.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pellix::unicode;

// Shows each byte as two digits and a space, so é gives "C3 A9 ". The failure traces use it
// because many inputs are not valid UTF-8. The cast to unsigned char matters: where char is
// signed, a byte such as 0xC3 would otherwise be a negative index.
std::string hex(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += DIGITS[byte >> 4];
        out += DIGITS[byte & 0xF];
        out += ' ';
    }
    return out;
}

// The length is the number of bytes the decoder consumes, which may be less than the input holds.
struct DecodeCase {
    std::string_view bytes;
    char32_t code_point;
    std::size_t length;
    bool valid;
};

// A bad sequence consumes one byte, so a caller can step over it and try again at the next. Empty
// input consumes none, so a loop that advances by the length must test for the end itself.
TEST(DecodeUtf8, RejectsOverlongSurrogateOutOfRangeAndTruncatedSequences) {
    // The rejected rows sit just past the accepted ones: E0 9F BF would spell U+07FF in three
    // bytes, ED A0 80 is U+D800 and F4 90 80 80 is U+110000. Some literals are split in two
    // because a \x escape swallows every hex digit after it, and the letter A is one.
    const std::vector<DecodeCase> cases = {
        {"", REPLACEMENT_CHARACTER, 0, false},
        {"A", 0x41, 1, true},
        {"\xC2\x80", 0x80, 2, true},
        {"\xC3\xA9\xFF", 0xE9, 2, true}, // stops after one sequence
        {"\xE0\xA0\x80", 0x800, 3, true},
        {"\xE2\x82\xAC", 0x20AC, 3, true},
        {"\xED\x9F\xBF", 0xD7FF, 3, true},
        {"\xEE\x80\x80", 0xE000, 3, true},
        {"\xEF\xBF\xBF", 0xFFFF, 3, true},
        {"\xF0\x90\x80\x80", 0x10000, 4, true},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        // overlong forms
        {"\xC0\x80", REPLACEMENT_CHARACTER, 1, false},
        {"\xC1\xBF", REPLACEMENT_CHARACTER, 1, false},
        {"\xE0\x9F\xBF", REPLACEMENT_CHARACTER, 1, false},
        {"\xF0\x8F\xBF\xBF", REPLACEMENT_CHARACTER, 1, false},
        // surrogates
        {"\xED\xA0\x80", REPLACEMENT_CHARACTER, 1, false},
        {"\xED\xBF\xBF", REPLACEMENT_CHARACTER, 1, false},
        // above U+10FFFF
        {"\xF4\x90\x80\x80", REPLACEMENT_CHARACTER, 1, false},
        {"\xF5\x80\x80\x80", REPLACEMENT_CHARACTER, 1, false},
        // truncated, or a lead byte followed by a non-continuation byte
        {"\xC3", REPLACEMENT_CHARACTER, 1, false},
        {"\xE2\x82", REPLACEMENT_CHARACTER, 1, false},
        {"\xF0\x9F\x98", REPLACEMENT_CHARACTER, 1, false},
        {"\xC3"
         "A",
         REPLACEMENT_CHARACTER, 1, false},
        {"\xE2\x82"
         "A",
         REPLACEMENT_CHARACTER, 1, false},
        // bytes that never start a sequence
        {"\x80", REPLACEMENT_CHARACTER, 1, false},
        {"\xBF", REPLACEMENT_CHARACTER, 1, false},
        {"\xFE", REPLACEMENT_CHARACTER, 1, false},
        {"\xFF", REPLACEMENT_CHARACTER, 1, false},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(hex(c.bytes));
        const Decoded decoded = decode_utf8(c.bytes);
        EXPECT_EQ(decoded.code_point, c.code_point);
        EXPECT_EQ(decoded.length, c.length);
        EXPECT_EQ(decoded.valid, c.valid);
        // The whole text is valid only if one sequence uses it up: C3 A9 FF decodes as é but
        // leaves a byte over. Empty text is valid here although decoding it reports failure.
        EXPECT_EQ(is_valid_utf8(c.bytes),
                  c.bytes.empty() || (c.valid && c.length == c.bytes.size()));
    }
}

TEST(EncodeUtf8, EveryScalarValueRoundTripsThroughUtf8AndUtf16) {
    std::string utf8;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Jumps over the 2,048 surrogates, which are not scalar values and would come back as the
        // replacement character.
        if (c == 0xD800) {
            c = 0xE000;
        }
        // append_utf8 adds to the string, so the previous character has to be cleared first.
        utf8.clear();
        append_utf8(utf8, c);
        const Decoded decoded = decode_utf8(utf8);
        ASSERT_TRUE(decoded.valid) << std::hex << static_cast<unsigned long>(c);
        ASSERT_EQ(decoded.code_point, c);
        ASSERT_EQ(decoded.length, utf8.size());
        // The string holds one character, so the backward walk must find the same length as the
        // forward decoder.
        ASSERT_EQ(last_code_point_length(utf8), utf8.size());
        // Above U+FFFF this goes through a surrogate pair, so both the splitting and the joining
        // are covered.
        ASSERT_EQ(utf16_to_utf8(utf8_to_utf16(utf8)), utf8)
            << std::hex << static_cast<unsigned long>(c);
    }
}

TEST(EncodeUtf8, SurrogatesAndOutOfRangeValuesBecomeReplacementCharacter) {
    // The first and last surrogate, the first value past the code space and the largest char32_t.
    // The expected bytes EF BF BD are U+FFFD.
    for (const char32_t c :
         {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        std::string out;
        append_utf8(out, c);
        EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << static_cast<unsigned long>(c);
    }
}

// Walking backwards must divide the text as walking forwards does, or moving back one character
// would land inside another. A backward step therefore takes several bytes only if they form one
// complete sequence that ends exactly at the end of the text.
TEST(CodePointWalk, InvalidBytesCountOneEachForwardsAndBackwards) {
    struct Case {
        std::string_view text;
        std::size_t count;
        std::size_t last_length;
    };
    // In the row with F0 9F 98 80 80, the first four bytes are one character and the fifth is
    // stray, so the count is 2 and the last length 1. The truncated F0 9F 98 counts as three, not
    // as one broken character.
    const std::vector<Case> cases = {
        {"", 0, 0},
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 4, 4},
        {"\xC3\xA9\x80", 2, 1},         // stray continuation after a complete é
        {"x\xF0\x9F\x98", 4, 1},        // truncated 4-byte tail: three invalid bytes
        {"\xF0\x9F\x98\x80\x80", 2, 1}, // more continuations than one sequence can hold
        {"\x80\x80\x80\x80\x80", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.text));
        EXPECT_EQ(count_code_points(c.text), c.count);
        EXPECT_EQ(last_code_point_length(c.text), c.last_length);
        EXPECT_EQ(decode_last_utf8(c.text).length, c.last_length);
    }
    // The length alone cannot tell a one-byte character from an invalid byte, so the decoded value
    // and the valid flag are checked as well.
    EXPECT_EQ(decode_last_utf8("a\xE2\x82\xAC").code_point, 0x20AC);
    EXPECT_TRUE(decode_last_utf8("a\xE2\x82\xAC").valid);
    EXPECT_FALSE(decode_last_utf8("x\xF0\x9F\x98").valid);
}

TEST(Utf16, UnpairedSurrogatesAndInvalidUtf8BecomeReplacementCharacter) {
    // U+1F600 becomes the pair D83D DE00, the two halves used separately below.
    const std::u16string utf16 = u"a\u00E9\U0001F600";
    EXPECT_EQ(utf16_to_utf8(utf16), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8_to_utf16("a\xC3\xA9\xF0\x9F\x98\x80"), utf16);

    const std::u16string lone_high = {u'a', char16_t{0xD83D}};
    const std::u16string lone_low = {char16_t{0xDE00}, u'b'};
    const std::u16string high_then_letter = {char16_t{0xD83D}, u'c'};
    const std::u16string two_highs = {char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xDE00}};
    EXPECT_EQ(utf16_to_utf8(lone_high), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf16_to_utf8(lone_low), "\xEF\xBF\xBD"
                                       "b");
    // The letter after the lone half must survive: a failed pairing replaces the first unit only
    // and reads the next one afresh.
    EXPECT_EQ(utf16_to_utf8(high_then_letter), "\xEF\xBF\xBD"
                                               "c");
    // The first high half has no partner, but the second still pairs with the low half after it,
    // giving one replacement and one whole character.
    EXPECT_EQ(utf16_to_utf8(two_highs), "\xEF\xBF\xBD\xF0\x9F\x98\x80");

    // Each invalid byte yields its own replacement character, the same count as in the code point
    // walk: one for FF and two for the truncated E2 82.
    EXPECT_EQ(utf8_to_utf16("a\xFF"
                            "b\xE2\x82"),
              u"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(utf8_to_utf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
}

// The properties are independent, so a character can have more than one. Roman numeral one is both
// alphabetic and numeric.
struct PropertyCase {
    char32_t c;
    bool white_space;
    bool alphabetic;
    bool numeric;
};

// Table errors tend to show at the ends of ranges, so members are paired with the code points just
// outside: 0x09 and 0x0D with 0x08 and 0x0E, 0x200A with 0x200B, the digits with 0x2F and 0x3A.
// 0xD7 and 0xF7 are signs that sit among the Latin-1 letters. Values beyond U+10FFFF must answer
// false to every property.
TEST(Properties, MembersAndNeighboursAtTableEdges) {
    const std::vector<PropertyCase> cases = {
        // White_Space
        {0x09, true, false, false},
        {0x0D, true, false, false},
        {0x20, true, false, false},
        {0x85, true, false, false},
        {0xA0, true, false, false},
        {0x1680, true, false, false},
        {0x2000, true, false, false},
        {0x200A, true, false, false},
        {0x2028, true, false, false},
        {0x2029, true, false, false},
        {0x202F, true, false, false},
        {0x3000, true, false, false},
        {0x08, false, false, false},
        {0x0E, false, false, false},
        {0x1F, false, false, false},
        {0x200B, false, false, false}, // zero width space is not White_Space
        {0x180E, false, false, false},
        {0xFEFF, false, false, false},
        // Alphabetic
        {'A', false, true, false},
        {'z', false, true, false},
        {0xAA, false, true, false},
        {0xB5, false, true, false},
        {0xBA, false, true, false},
        {0xC0, false, true, false},
        {0xFF, false, true, false},
        {0x3C2, false, true, false},
        {0x416, false, true, false},
        {0x5D0, false, true, false},
        {0x345, false, true, false}, // combining ypogegrammeni: Other_Alphabetic
        {0x4E00, false, true, false},
        {0x20000, false, true, false}, // inside a large ideograph range
        {0x2160, false, true, true},   // Roman numeral one: Nl is Alphabetic too
        {0x3007, false, true, true},
        {'_', false, false, false},
        {0x40, false, false, false},
        {0x5B, false, false, false},
        {0xD7, false, false, false},
        {0xF7, false, false, false},
        {0x2019, false, false, false},
        {0x1F600, false, false, false},
        // Nd, Nl, No
        {'0', false, false, true},
        {'9', false, false, true},
        {0xB2, false, false, true},
        {0xBD, false, false, true},
        {0x663, false, false, true},
        {0x216B, false, true, true},
        {0xFF10, false, false, true},
        {0x1D7CE, false, false, true},
        {0x2F, false, false, false},
        {0x3A, false, false, false},
        // beyond the code space
        {0x10FFFF, false, false, false},
        {0x110000, false, false, false},
        {0xFFFFFFFF, false, false, false},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned long>(c.c));
        EXPECT_EQ(is_white_space(c.c), c.white_space);
        EXPECT_EQ(is_alphabetic(c.c), c.alphabetic);
        EXPECT_EQ(is_numeric(c.c), c.numeric);
        // Alphanumeric is exactly the union of the two properties, with no table of exceptions.
        EXPECT_EQ(is_alphanumeric(c.c), c.alphabetic || c.numeric);
    }
}

// Lowercasing can change the length in bytes, so offsets into the input do not carry over to the
// result: İ grows from two bytes to three, while the Kelvin sign shrinks from three to one.
TEST(ToLower, FullMappingWithoutConditionalRules) {
    struct Case {
        std::string_view text;
        std::string_view lower;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"Hello, World 42!", "hello, world 42!"},
        {"ÀÉÎÕÜÇÑÞ àéÿ", "àéîõüçñþ àéÿ"},
        {"ΟΔΥΣΣΕΥΣ", "οδυσσευσ"}, // no final-sigma rule: every Σ becomes σ
        {"ΆΈΉ", "άέή"},
        {"ПРИВЕТ Ёж Ѣ", "привет ёж ѣ"},
        {"İstanbul", "i\xCC\x87stanbul"}, // U+0130 lowers to i + combining dot above
        {"Iİ", "ii\xCC\x87"},             // no Turkish rule for plain I
        {"ẞ", "ß"},
        {"ß", "ß"},
        {"ĀāĂ ĸ Ĺ Ÿ", "āāă ĸ ĺ ÿ"},  // alternating pairs, and the gaps between them
        {"ǄǅǆǇ", "ǆǆǆǉ"},            // title case forms lower too
        {"\u2126\u212A", "\u03C9k"}, // Ohm and Kelvin signs lower to letters
        {"𐐀𐐧", "𐐨𐑏"},                // four-byte Deseret letters
        {"ⅫⒶ", "ⅻⓐ"},
        {"A\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3"}, // invalid bytes are copied through unchanged
        {"\xC0\x80"
         "Z\xED\xA0\x80",
         "\xC0\x80"
         "z\xED\xA0\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(to_lower(c.text), c.lower);
    }
}

// White space is recognised by code point, not by byte. The bytes C2 85 are U+0085 and are
// trimmed, whereas a lone 85 is invalid UTF-8 and stays.
TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceOnlyAtTheEnds) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    // In "word " followed by C2, the space is kept too, because trimming from the end stops at the
    // first thing that is not white space and does not look behind it.
    const std::vector<Case> cases = {
        {"", ""},
        {" \t\r\n", ""},
        {"  word  ", "word"},
        {"\r\nfirst second\r\n", "first second"},
        {"\u3000\u00A0word\u2028\u202F", "word"},
        {"a\u00A0b", "a\u00A0b"},
        {"\u200Bword\u200B", "\u200Bword\u200B"}, // zero width space stays
        {"\xA0word\xA0", "\xA0word\xA0"},         // a raw 0xA0 byte is not U+00A0
        {"word \xC2", "word \xC2"},               // a truncated tail stops the trim
        {"\x85word", "\x85word"},
        {"\xC2\x85word\xC2\x85", "word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.text));
        const std::string_view trimmed = trim_white_space(c.text);
        EXPECT_EQ(trimmed, c.trimmed);
        // An empty result may point anywhere, so the position is checked only when there is
        // something left.
        if (!trimmed.empty()) {
            EXPECT_GE(trimmed.data(), c.text.data()); // a view into the input, not a copy
            EXPECT_LE(trimmed.data() + trimmed.size(), c.text.data() + c.text.size());
        }
    }
}

} // namespace
