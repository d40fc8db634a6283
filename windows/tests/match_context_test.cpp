// Tests of the application context filter's decisions: matching the text read
// before the caret, the blocked rule, the exclusion lists and the classic edit
// control reading.
#include "context/edit_control_text.hpp"
#include "context/excluded_processes.hpp"
#include "context/focus_context.hpp"
#include "context/match_context.hpp"
#include "context/process_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pellix {
namespace {

// Runs the context filter's decision functions on hand-made input, so no real window, process or
// focused element is needed. MatchCase rows feed one parameterized test, while the focus tests
// mostly start from a set of answers that is allowed and change one answer to see it blocked. The
// process tests chain the path-to-name step with the exclusion lookup, as both must agree on
// lowercase names. The edit control tests pass a text together with a packed selection value and
// check which part before the caret comes back.
struct MatchCase {
    const char* name;
    std::string_view text;
    std::string_view word;
    // One trailing copy of this is dropped before the word is compared: "see teh " and "see teh"
    // both match, but "see teh  " still ends in a space afterwards and does not.
    char32_t separator;
    // NoMatchYet is expected when the text does not end with the exact word, NotWholeWord when it
    // does but a letter, digit, other number or straight apostrophe stands directly before it. A
    // hyphen, a newline and U+2019 count as boundaries.
    MatchKind kind;
    // Empty for each row that is no match, but also for a match where the word is the whole text,
    // so the kind has to be compared as well.
    std::string_view before;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class MatchContext : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchContext, GivesKindAndTextBeforeWord) {
    const MatchCase& c = GetParam();
    const ContextMatch match = match_context(c.text, c.word, c.separator);
    EXPECT_EQ(match.kind, c.kind);
    EXPECT_EQ(match.text_before_word, c.before);
}

// The lambda turns each row's name into part of the test name, so names must be unique in the
// table and hold only ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchContext,
    ::testing::Values(
        MatchCase{"SeparatorShown", "see teh ", "teh", U' ', MatchKind::Match, "see "},
        MatchCase{"SeparatorNotShownYet", "see teh", "teh", U' ', MatchKind::Match, "see "},
        MatchCase{"OnlyOneSeparatorRemoved", "see teh  ", "teh", U' ', MatchKind::NoMatchYet, ""},
        MatchCase{"CommaSeparator", "Hi, teh,", "teh", U',', MatchKind::Match, "Hi, "},
        MatchCase{"WordIsWholeText", "teh", "teh", U' ', MatchKind::Match, ""},
        MatchCase{"WordIsWholeTextWithSeparator", "teh ", "teh", U' ', MatchKind::Match, ""},
        MatchCase{"DigitBefore", "3teh", "teh", U' ', MatchKind::NotWholeWord, ""},
        MatchCase{"ApostropheBefore", "o'teh", "teh", U' ', MatchKind::NotWholeWord, ""},
        MatchCase{"LetterBefore", "xteh ", "teh", U' ', MatchKind::NotWholeWord, ""},
        MatchCase{"AccentedLetterBefore", "caf\u00e9teh", "teh", U' ', MatchKind::NotWholeWord, ""},
        MatchCase{"OtherNumberBefore", "\u00bdteh", "teh", U' ', MatchKind::NotWholeWord, ""},
        MatchCase{"TypographicApostropheBefore", "o\u2019teh", "teh", U' ', MatchKind::Match,
                  "o\u2019"},
        MatchCase{"HyphenBefore", "re-teh", "teh", U' ', MatchKind::Match, "re-"},
        MatchCase{"NewlineBefore", "Dear Bob,\nteh", "teh", U' ', MatchKind::Match, "Dear Bob,\n"},
        MatchCase{"CaseDiffers", "see Teh", "teh", U' ', MatchKind::NoMatchYet, ""},
        MatchCase{"WordNotShownYet", "see te", "teh", U' ', MatchKind::NoMatchYet, ""},
        MatchCase{"EmptyText", "", "teh", U' ', MatchKind::NoMatchYet, ""}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(FocusBlocked, TextAllowsAnElementUnlessItIsAPasswordFieldOrReadOnly) {
    FocusAnswers with_text;
    with_text.text_found = true;
    with_text.password = false; // control type and value pattern failed
    EXPECT_FALSE(is_blocked(with_text));
    with_text.has_value_pattern = true;
    with_text.read_only = false;
    EXPECT_FALSE(is_blocked(with_text));

    // A read-only field shows the word, but typing over it changes nothing.
    FocusAnswers read_only = with_text;
    read_only.read_only = true;
    EXPECT_TRUE(is_blocked(read_only));
    // An unknown read-only state counts as read-only once there is a value pattern, so a failed
    // query blocks rather than allows.
    read_only.read_only.reset();
    EXPECT_TRUE(is_blocked(read_only)) << "the value pattern could not say";

    // Copied from with_text, which is still editable, so the password answer alone causes the
    // block.
    FocusAnswers password = with_text;
    password.password = true;
    EXPECT_TRUE(is_blocked(password));

    // Text through a range of an element without a value pattern (a document).
    FocusAnswers document;
    document.password = false;
    document.text_found = true;
    // This flag makes the read-only answer necessary: the first check above allows text without
    // one, while here the missing answer blocks until it is set to false.
    document.text_from_range = true;
    EXPECT_TRUE(is_blocked(document)) << "neither the range nor the element could say";
    document.read_only = true;
    EXPECT_TRUE(is_blocked(document));
    document.read_only = false;
    EXPECT_FALSE(is_blocked(document));
}

TEST(FocusBlocked, WithoutTextOnlyAnEditableEditControlWithValuePatternIsAllowed) {
    // The one combination allowed without text; each case below breaks a single part of it to show
    // that every part is needed.
    FocusAnswers editable;
    editable.password = false;
    editable.control_type = EDIT_CONTROL_TYPE_ID;
    editable.has_value_pattern = true;
    editable.read_only = false;
    EXPECT_FALSE(is_blocked(editable));

    struct Case {
        const char* what;
        void (*spoil)(FocusAnswers&);
    };
    const Case cases[] = {
        {"password", [](FocusAnswers& a) { a.password = true; }},
        {"button", [](FocusAnswers& a) { a.control_type = 50000; }},
        {"control type failed", [](FocusAnswers& a) { a.control_type.reset(); }},
        {"no value pattern", [](FocusAnswers& a) { a.has_value_pattern = false; }},
        {"read-only", [](FocusAnswers& a) { a.read_only = true; }},
        {"read-only failed", [](FocusAnswers& a) { a.read_only.reset(); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one spoiled answer from hiding the effect of the next.
        FocusAnswers answers = editable;
        c.spoil(answers);
        EXPECT_TRUE(is_blocked(answers)) << c.what;
    }
    EXPECT_TRUE(is_blocked(FocusAnswers{})) << "every query failed";
}

TEST(ExcludedProcesses, ListsHoldTheirEntriesInOrder) {
    EXPECT_EQ(CODE_TOOL_PROCESSES.front(), "code.exe");
    // Pins an entry in the middle by its index, so adding or removing an entry ahead of it fails
    // here even when both ends stay the same.
    EXPECT_EQ(CODE_TOOL_PROCESSES[29], "windowsterminal.exe");
    EXPECT_EQ(CODE_TOOL_PROCESSES.back(), "warp.exe");
    EXPECT_EQ(DOCUMENT_APP_PROCESSES.front(), "notepad.exe");
    EXPECT_EQ(DOCUMENT_APP_PROCESSES.back(), "soffice.bin");
    // The lookup gets a lowercased file name, so an entry with a capital letter or a folder in it
    // could not match. An entry that passes through the conversion unchanged has neither.
    for (std::string_view name : CODE_TOOL_PROCESSES) {
        EXPECT_EQ(process_name_from_image_path(name), name) << "entry not lowercase";
    }
}

TEST(ExcludedProcesses, ImagePathsAreMatchedByLowercasedFileName) {
    struct Case {
        std::string_view path;
        bool excluded;
    };
    // Code.exe and soffice.bin come from different lists, so one lookup has to cover both. The
    // false rows show that the whole last path component counts: neither a longer name starting
    // with an entry nor a folder named like one is enough, and an empty path is not excluded.
    const Case cases[] = {
        {"C:\\Users\\a\\AppData\\Local\\Programs\\Microsoft VS Code\\Code.exe", true},
        {"C:\\Program Files\\Microsoft Office\\root\\Office16\\WINWORD.EXE", true},
        {"C:\\Program Files\\Arduino IDE\\Arduino IDE.exe", true},
        {"C:\\Program Files\\LibreOffice\\program\\soffice.bin", true},
        {"conhost.exe", true},
        {"C:\\Windows\\notepad.exe.bak", false},
        {"C:\\Program Files\\Mozilla Firefox\\firefox.exe", false},
        {"C:\\code.exe\\firefox.exe", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_excluded_process(process_name_from_image_path(c.path)), c.excluded) << c.path;
    }
}

TEST(EditControlText, ClassNamesContainingEditInAnyCaseQualify) {
    EXPECT_TRUE(is_edit_class_name("Edit"));
    EXPECT_TRUE(is_edit_class_name("RichEdit20W"));
    EXPECT_TRUE(is_edit_class_name("RICHEDIT50W"));
    EXPECT_FALSE(is_edit_class_name("Button"));
    EXPECT_FALSE(is_edit_class_name("Edi"));
    EXPECT_FALSE(is_edit_class_name(""));
}

TEST(EditControlText, ReadsUpTo200UnitsBeforeACollapsedCaret) {
    // The second argument is laid out like the result of EM_GETSEL, selection start in the low 16
    // bits and end in the high 16. Equal halves mean a bare caret, here after the 7 units of "see
    // teh".
    EXPECT_EQ(edit_control_text_before_caret(u"see teh more", 7 | (7 << 16)), "see teh");
    EXPECT_EQ(edit_control_text_before_caret(u"abc", 0), "") << "a failed EM_GETSEL reads as 0";

    const std::u16string long_text = std::u16string(300, u'a') + u"teh";
    // The caret stands after 300 + 3 = 303 units, so the window covers units 103 to 302: 197 times
    // "a", then "teh". All are ASCII, so 200 units also make 200 bytes of UTF-8.
    const auto tail = edit_control_text_before_caret(long_text, 303 | (303 << 16));
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->size(), 200U);
    EXPECT_TRUE(tail->ends_with("teh"));

    // A surrogate pair cut in half at the window's start decodes to U+FFFD.
    const std::u16string pair_at_cut = u"x\U0001F600" + std::u16string(199, u'b');
    // The text has 1 + 2 + 199 = 202 units, so a window of 200 starts at index 2, on the second
    // half of the emoji's pair.
    const auto cut = edit_control_text_before_caret(pair_at_cut, 202 | (202 << 16));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->starts_with("\xEF\xBF\xBD"));
}

// A rich edit control's offsets count a line break as one character, its
// text gives CR LF; a plain edit control counts both.
TEST(EditControlText, RichEditOffsetsCountALineBreakAsOne) {
    EXPECT_TRUE(is_rich_edit_class_name("RichEdit20W"));
    EXPECT_TRUE(is_rich_edit_class_name("RICHEDIT50W"));
    EXPECT_FALSE(is_rich_edit_class_name("Edit"));

    const std::u16string_view text = u"one\r\ntwo\r\nsee teh more";
    // The text up to the caret has 17 units, two of them line feeds that a rich edit control
    // leaves out of its offsets: 15 here and 17 for the plain control below must give the same
    // text.
    EXPECT_EQ(edit_control_text_before_caret(text, 15 | (15 << 16), true), "one\r\ntwo\r\nsee teh");
    EXPECT_EQ(edit_control_text_before_caret(text, 17 | (17 << 16), false),
              "one\r\ntwo\r\nsee teh");
    EXPECT_EQ(edit_control_text_before_caret(u"one\rsee teh", 11 | (11 << 16), true),
              "one\rsee teh")
        << "a lone CR counts one";
    // The text has 4 units but only 3 rich edit positions, so the limit has to be checked against
    // the folded count; 4 would pass against the raw length.
    EXPECT_FALSE(edit_control_text_before_caret(u"a\r\nb", 4 | (4 << 16), true))
        << "past the end of the text";
}

TEST(EditControlText, SelectionCaretPastTheEndOrHugeValueGiveNoText) {
    // Start 4 and end 7 differ, so "teh" is selected and there is no single caret to read before.
    EXPECT_FALSE(edit_control_text_before_caret(u"see teh", 4 | (7 << 16)));
    EXPECT_FALSE(edit_control_text_before_caret(u"see", 9 | (9 << 16)));
    // One unit above the limit. Caret 0 gives an empty text for a short input, so having no result
    // here comes from the size alone.
    const std::u16string huge(LARGEST_EDIT_TEXT + 1, u'a');
    EXPECT_FALSE(edit_control_text_before_caret(huge, 0));
}

} // namespace
} // namespace pellix
