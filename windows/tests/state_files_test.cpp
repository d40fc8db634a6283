// The state files: line rules, crash-safe replacement, the settings file, the
// statistics file with its display text, and where the data folder lies.
#include "base/data_folder.hpp"
#include "base/text_file.hpp"
#include "state/fix_count.hpp"
#include "state/settings_file.hpp"

#include "state_files_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace pellix {
namespace {

using fixture::read_bytes;
using fixture::ScopedAppdata;
using fixture::TempFolder;
using fixture::write_bytes;

// --- Line rules ---------------------------------------------------------------

struct LinesCase {
    const char* name;
    // The views do not own their bytes, so a case may only be built from text that lasts as long
    // as the tests run, as the string literals below do.
    std::string_view text;
    std::vector<std::string_view> lines;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture adds nothing of its own and only supplies GetParam(), so the cases share no state.
// TEST_P and INSTANTIATE_TEST_SUITE_P are tied to it by this class name.
class TrimmedLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TrimmedLines, SplitsAtLfAndTrimsUnicodeWhiteSpace) {
    // A CR counts as white space and not as a line end. "a\r\nb\r\n" is cut at each LF and then
    // loses its CRs by trimming, while "a\rb\r" has no LF, stays one line, and loses only the CR
    // at its end.
    EXPECT_EQ(trimmed_lines(GetParam().text), GetParam().lines);
}

// The lambda at the end makes each case's name the suffix of its test name. googletest therefore
// needs the names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimmedLines,
    ::testing::Values(
        LinesCase{"EmptyTextHasNoLines", "", {}},
        LinesCase{"LastLineNeedsNoTerminator", "a\nb", {"a", "b"}},
        LinesCase{"FinalLfAddsNoEmptyLine", "a\n", {"a"}},
        LinesCase{"LoneLfIsOneBlankLine", "\n", {""}},
        LinesCase{"BlankLinesInsideAreKept", "a\n\nb\n", {"a", "", "b"}},
        LinesCase{"CrLfReadLikeLf", "a\r\nb\r\n", {"a", "b"}},
        LinesCase{"CrAloneDoesNotEndALine", "a\rb\r", {"a\rb"}},
        LinesCase{"SpacesAndTabsTrimmed", " \ta b\t \n", {"a b"}},
        LinesCase{"NoBreakAndIdeographicSpacesTrimmed", "\xC2\xA0word\xE3\x80\x80\n", {"word"}},
        LinesCase{"ByteOrderMarkIsNotWhiteSpace", "\xEF\xBB\xBFword\n", {"\xEF\xBB\xBFword"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Whole files ----------------------------------------------------------------

TEST(TextFile, ReadGivesNothingForMissingDirectoryOrInvalidUtf8) {
    TempFolder folder;
    // The byte FF occurs nowhere in valid UTF-8. The first line is well formed, so this also
    // checks that one bad byte refuses the whole file and not just its own line.
    write_bytes(folder.path() / "bad.txt", "keyboard=zuro\n\xFF\n");
    // This path exists but is no regular file, so a mere check for existence would not be enough
    // to pass.
    std::filesystem::create_directory(folder.path() / "dir.txt");

    EXPECT_FALSE(try_read_text_file(folder.path() / "missing.txt"));
    EXPECT_FALSE(try_read_text_file(folder.path() / "dir.txt"));
    EXPECT_FALSE(try_read_text_file(folder.path() / "bad.txt"));
}

TEST(TextFile, ReplaceOverwritesOldContentAndLeavesNoTemporary) {
    TempFolder folder;
    const auto file = folder.path() / "settings.txt";
    // The old text is longer than the new one, so writing over it without truncating would leave a
    // tail that the byte comparison below detects.
    write_bytes(file, "a much longer old content that must not survive\n");
    // A temporary left by an interrupted run must neither block the next replacement nor remain
    // after it.
    write_bytes(folder.path() / "settings.txt.tmp", "stale temporary from a crash");

    EXPECT_TRUE(try_replace_file(file, "new\n"));

    // read_bytes gives an empty optional for a missing file, which never equals a string, so this
    // fails as well if the file is gone.
    EXPECT_EQ(read_bytes(file), "new\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "settings.txt.tmp"));
}

TEST(TextFile, FailedReplacementKeepsTheOldFileWhole) {
    TempFolder folder;
    const auto file = folder.path() / "settings.txt";
    write_bytes(file, "keyboard=zuro\npaused=1\n");
    // The temporary cannot be created where a folder of that name stands.
    std::filesystem::create_directory(folder.path() / "settings.txt.tmp");

    // Both lines differ from the old ones, so even a partly written replacement would show in the
    // comparison below.
    EXPECT_FALSE(try_replace_file(file, "keyboard=auto\npaused=0\n"));

    EXPECT_EQ(read_bytes(file), "keyboard=zuro\npaused=1\n");
}

TEST(TextFile, ReplaceIntoMissingFolderFailsWithoutCreatingIt) {
    TempFolder folder;
    const auto missing = folder.path() / "missing";

    // The replacement may create a file but not its parent folder. Callers have to make the folder
    // first, as the data folder test does with create_data_folder.
    EXPECT_FALSE(try_replace_file(missing / "stats.txt", "fixed=1\n"));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(TextFile, AppendCreatesTheFileAndNeverTruncates) {
    TempFolder folder;
    const auto file = folder.path() / "learned.txt";

    EXPECT_TRUE(try_append_file(file, "one\n"));
    // An append that truncated would leave only "two\n" here.
    EXPECT_TRUE(try_append_file(file, "two\n"));

    EXPECT_EQ(read_bytes(file), "one\ntwo\n");
    // Creating on demand covers the file alone: with its folder missing, the append reports
    // failure.
    EXPECT_FALSE(try_append_file(folder.path() / "missing" / "learned.txt", "x\n"));
}

// On Windows a path converted through the ANSI code page loses these letters.
TEST(TextFile, FolderNameOutsideAsciiRoundTrips) {
    TempFolder folder;
    // The u8 literal is handed to path as UTF-8, so the name does not depend on the code page that
    // narrow strings are read with.
    const auto inner = folder.path() / std::filesystem::path(u8"Zoë-Łukasz-日本");
    std::filesystem::create_directory(inner);

    save_settings(inner, {KeyboardChoice::Zuro, true});
    const std::optional<Settings> loaded = load_settings(inner);

    // ASSERT ends the test here when nothing was loaded, because the lines below dereference the
    // optional.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->keyboard_choice, KeyboardChoice::Zuro);
    EXPECT_TRUE(loaded->paused);
}

// --- Settings file --------------------------------------------------------------

struct SettingsCase {
    const char* name;
    std::string_view text;
    KeyboardChoice keyboard_choice;
    bool paused;
    // Cases that say nothing about spelling leave this out, and so also check that their text does
    // not move the spelling away from American.
    EnglishSpelling spelling = EnglishSpelling::American;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ParseSettings, RecognisesOnlyTheExactLines) {
    // The parser has no failure result: text it does not recognise simply leaves the defaults. All
    // three fields are checked for every case, so a line that disturbs a neighbouring setting is
    // noticed.
    const Settings settings = parse_settings(GetParam().text);
    EXPECT_EQ(settings.keyboard_choice, GetParam().keyboard_choice);
    EXPECT_EQ(settings.paused, GetParam().paused);
    EXPECT_EQ(settings.spelling, GetParam().spelling);
}

// A recognised line overrides an earlier one, and an unrecognised line changes nothing: canadian,
// then "British" and an empty value, stays canadian. "keyboard=auto" and "paused=0" have no effect
// either, so zuro and 1 followed by them stay zuro and paused; they read as the defaults only when
// nothing earlier set another value. One leading byte order mark is dropped, but a second one
// becomes part of the first line and spoils its match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSettings,
    ::testing::Values(
        SettingsCase{"EmptyFileGivesDefaults", "", KeyboardChoice::Auto, false},
        SettingsCase{"PlainLf", "keyboard=zuro\npaused=1\n", KeyboardChoice::Zuro, true},
        SettingsCase{"CrLfAndSpaces", "  keyboard=qwerty \r\n\tpaused=1\r\n",
                     KeyboardChoice::Qwerty, true},
        SettingsCase{"LastLineWithoutLf", "keyboard=zuro\npaused=1", KeyboardChoice::Zuro, true},
        SettingsCase{"ByteOrderMarkIsIgnored", "\xEF\xBB\xBFkeyboard=zuro\npaused=1\n",
                     KeyboardChoice::Zuro, true},
        SettingsCase{"OnlyOneLeadingByteOrderMark", "\xEF\xBB\xBF\xEF\xBB\xBFkeyboard=zuro\n",
                     KeyboardChoice::Auto, false},
        SettingsCase{"CaseSpacingAndValueMustMatch",
                     "Paused=1\npaused = 1\npaused=true\nkeyboard=Zuro\nkeyboard = qwerty\n"
                     "KEYBOARD=zuro\n",
                     KeyboardChoice::Auto, false},
        SettingsCase{"LaterKeyboardLineWins", "keyboard=zuro\nkeyboard=qwerty\n",
                     KeyboardChoice::Qwerty, false},
        SettingsCase{"AutoAndPausedZeroResetNothing",
                     "keyboard=zuro\npaused=1\nkeyboard=auto\npaused=0\n", KeyboardChoice::Zuro,
                     true},
        SettingsCase{"CrOnlyLineEndsJoinTheLines", "keyboard=zuro\rpaused=1\r",
                     KeyboardChoice::Auto, false},
        SettingsCase{"EverySpellingByName", "spelling=british\n", KeyboardChoice::Auto, false,
                     EnglishSpelling::British},
        SettingsCase{"OxfordSpelling", " spelling=british-oxford\r\n", KeyboardChoice::Auto, false,
                     EnglishSpelling::BritishOxford},
        SettingsCase{"LaterSpellingLineWins",
                     "spelling=canadian\nspelling=british\nspelling=canadian\n",
                     KeyboardChoice::Auto, false, EnglishSpelling::Canadian},
        SettingsCase{"UnknownSpellingLeavesTheEarlierOne",
                     "spelling=canadian\nspelling=British\nspelling=\nspelling = british\n"
                     "spelling=australian\n",
                     KeyboardChoice::Auto, false, EnglishSpelling::Canadian}),
    [](const auto& info) { return std::string(info.param.name); });

struct LanguagesCase {
    const char* name;
    std::string_view text;
    LanguageSet languages;
};

void PrintTo(const LanguagesCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseLanguages : public ::testing::TestWithParam<LanguagesCase> {};

// Each case is parsed, written out through settings_text and parsed again, so the reader and the
// writer are held to the same codes.
TEST_P(ParseLanguages, NamesTheOtherLanguagesByCode) {
    const Settings settings = parse_settings(GetParam().text);
    EXPECT_EQ(settings.languages, GetParam().languages);
    // Written back, the file reads the same; the keyboard and pause lines stay.
    const std::string text =
        settings_text({KeyboardChoice::Zuro, true, EnglishSpelling::British, settings.languages});
    const Settings again = parse_settings(text);
    EXPECT_EQ(again.languages, GetParam().languages);
    // The keyboard, pause and spelling values passed to settings_text all differ from the
    // defaults, so they can only come back if their lines were written and recognised.
    EXPECT_EQ(again.keyboard_choice, KeyboardChoice::Zuro);
    EXPECT_TRUE(again.paused);
    EXPECT_EQ(again.spelling, EnglishSpelling::British);
}

// Each language is one bit and a set is the OR of its bits, so the order of the codes is not kept:
// "pl,fr" gives FR | PL, the same value as "fr,pl".
constexpr LanguageSet FR = language_bit(Language::French);
constexpr LanguageSet ES = language_bit(Language::Spanish);
constexpr LanguageSet PL = language_bit(Language::Polish);

// In "de,,es,FR,it" only es counts: de and it are unknown, one part is empty, and codes are
// case-sensitive. A later line replaces the whole set instead of adding to it, so fr followed by
// es gives ES alone, and an empty value clears the set. This differs from the spelling, where an
// empty value leaves the earlier choice standing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLanguages,
    ::testing::Values(
        LanguagesCase{"AFileWithoutTheLineHasNone", "keyboard=zuro\npaused=1\n", NO_LANGUAGES},
        LanguagesCase{"CodesInAnyOrder", "languages=pl,fr\r\n", static_cast<LanguageSet>(FR | PL)},
        LanguagesCase{"UnknownCodesAndEmptyPartsArePassedOver", "languages=de,,es,FR,it\n", ES},
        LanguagesCase{"TheLastLineCounts", "languages=fr\nlanguages=es\n", ES},
        LanguagesCase{"AnEmptyLineChoosesNone", "languages=fr\nlanguages=\n", NO_LANGUAGES},
        LanguagesCase{"EveryLanguage", "languages=fr,es,pt,nl,pl\n", ALL_LANGUAGES}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, NoLanguagesWriteNoLanguagesLine) {
    const Settings none{KeyboardChoice::Auto, false, EnglishSpelling::American, NO_LANGUAGES};
    // Leaving the line out loses nothing, since a file without it is read as NO_LANGUAGES.
    EXPECT_EQ(settings_text(none), "keyboard=auto\npaused=0\nspelling=american\n");
    const Settings some{KeyboardChoice::Auto, false, EnglishSpelling::Canadian,
                        static_cast<LanguageSet>(FR | ES)};
    // When there are languages, their line stands between the pause and spelling lines. The
    // comparison is exact, so moving a line breaks this test even though the parser would still
    // read the file.
    EXPECT_EQ(settings_text(some), "keyboard=auto\npaused=0\nlanguages=fr,es\nspelling=canadian\n");
}

TEST(SettingsFile, MissingOrInvalidUtf8FileIsAFirstRun) {
    TempFolder folder;
    EXPECT_FALSE(load_settings(folder.path()));

    // C3 opens a two-byte sequence, but 28 is no continuation byte, so the text is invalid UTF-8
    // and the good keyboard line is not used either.
    write_bytes(folder.path() / "settings.txt", "keyboard=zuro\n\xC3\x28\n");
    EXPECT_FALSE(load_settings(folder.path()));
}

TEST(SettingsFile, EmptyFileIsNotAFirstRun) {
    TempFolder folder;
    write_bytes(folder.path() / "settings.txt", "");

    const std::optional<Settings> loaded = load_settings(folder.path());

    // An empty optional stands for a first run, so an empty file has to give a filled one that
    // holds the defaults.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->keyboard_choice, KeyboardChoice::Auto);
    EXPECT_FALSE(loaded->paused);
}

TEST(SettingsFile, SaveWritesExactlyTheThreeLinesAndLoadsThemBack) {
    struct Case {
        Settings settings;
        std::string_view content;
    };
    // Rows that name only the keyboard and pause values leave the spelling and languages to the
    // defaults of Settings. No row has languages, which is why three lines are the whole file.
    const Case cases[] = {
        {{KeyboardChoice::Auto, false}, "keyboard=auto\npaused=0\nspelling=american\n"},
        {{KeyboardChoice::Auto, true}, "keyboard=auto\npaused=1\nspelling=american\n"},
        {{KeyboardChoice::Qwerty, false, EnglishSpelling::British},
         "keyboard=qwerty\npaused=0\nspelling=british\n"},
        {{KeyboardChoice::Zuro, true, EnglishSpelling::BritishOxford},
         "keyboard=zuro\npaused=1\nspelling=british-oxford\n"},
        {{KeyboardChoice::Auto, false, EnglishSpelling::Canadian},
         "keyboard=auto\npaused=0\nspelling=canadian\n"},
    };
    // All rows save into the same folder, so each save replaces the file of the row before. The
    // last row's text is shorter than the british-oxford one, so a leftover tail would show.
    TempFolder folder;
    for (const Case& c : cases) {
        save_settings(folder.path(), c.settings);

        EXPECT_EQ(read_bytes(folder.path() / "settings.txt"), c.content);
        const std::optional<Settings> loaded = load_settings(folder.path());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, c.settings);
    }
}

TEST(SettingsFile, UnrecognisedLinesAreDroppedAtTheNextSave) {
    TempFolder folder;
    write_bytes(folder.path() / "settings.txt", "# mine\r\nkeyboard=zuro\r\ntheme=dark\r\n");

    const std::optional<Settings> loaded = load_settings(folder.path());
    ASSERT_TRUE(loaded);
    // Settings holds only recognised values and the file is written anew from them. The comment
    // and theme lines therefore vanish, CRLF becomes LF, and the pause and spelling lines appear
    // with their defaults.
    save_settings(folder.path(), *loaded);

    EXPECT_EQ(read_bytes(folder.path() / "settings.txt"),
              "keyboard=zuro\npaused=0\nspelling=american\n");
}

// --- Statistics file and display text -------------------------------------------

struct FixCountCase {
    const char* name;
    std::string_view text;
    // Refused text is expected to give 0, so the result alone does not tell a damaged file from a
    // true count of zero.
    std::uint64_t count;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FixCountCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseFixCount : public ::testing::TestWithParam<FixCountCase> {};

TEST_P(ParseFixCount, AcceptsOnlyFixedThenDigits) {
    EXPECT_EQ(parse_fix_count(GetParam().text), GetParam().count);
}

// The text must hold exactly one non-blank line. Two cases guard the upper limit because one is
// not enough: 18446744073709551616 is 2^64, which would wrap to 0 and look refused, while
// 184467440737095516150 would wrap to 2^64 - 10 and expose missing overflow handling. The byte
// order mark literals are split before "fixed" because f is a hex digit and would otherwise be
// read as part of the \xBF escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFixCount,
    ::testing::Values(
        FixCountCase{"Plain", "fixed=12\n", 12},
        FixCountCase{"BetweenBlankLines", "\r\n\nfixed=12\r\n\n", 12},
        FixCountCase{"ByteOrderMark",
                     "\xEF\xBB\xBF"
                     "fixed=12\n",
                     12},
        FixCountCase{"ByteOrderMarkAfterBlankLine",
                     "\n\xEF\xBB\xBF"
                     "fixed=12\n",
                     0},
        FixCountCase{"PlusSign", "fixed=+5\n", 5}, FixCountCase{"LeadingZeros", "fixed=007", 7},
        FixCountCase{"Largest", "fixed=18446744073709551615", UINT64_MAX},
        FixCountCase{"OneAboveLargest", "fixed=18446744073709551616", 0},
        FixCountCase{"FarAboveLargest", "fixed=184467440737095516150", 0},
        FixCountCase{"MinusSign", "fixed=-5\n", 0},
        FixCountCase{"TrailingWords", "fixed=5 words\n", 0},
        FixCountCase{"SpaceAfterEquals", "fixed= 5\n", 0}, FixCountCase{"Bare", "fixed=\n", 0},
        FixCountCase{"LonePlus", "fixed=+", 0}, FixCountCase{"DoublePlus", "fixed=++5", 0},
        FixCountCase{"SecondLine", "fixed=5\nfixed=6\n", 0},
        FixCountCase{"WrongCase", "Fixed=5\n", 0},
        FixCountCase{"FullwidthDigits", "fixed=\xEF\xBC\x95", 0}, FixCountCase{"Empty", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatsFile, LoadReplacesTheCountAndMissingFileGivesZero) {
    TempFolder folder;
    write_bytes(folder.path() / "stats.txt", "fixed=12\n");
    load_fix_count(folder.path());
    EXPECT_EQ(fix_count.load(), 12u);

    std::filesystem::remove(folder.path() / "stats.txt");
    // The counter still holds 12 from the first load, so 0 shows that a missing file resets it and
    // does not leave it alone.
    load_fix_count(folder.path());
    EXPECT_EQ(fix_count.load(), 0u);
}

TEST(StatsFile, SavingZeroStillRewritesTheFile) {
    TempFolder folder;
    write_bytes(folder.path() / "stats.txt", "fixed=3\n");

    // If a zero were not written, the file would keep fixed=3 and the next load would bring the
    // old count back.
    save_fix_count(folder.path(), 0);

    EXPECT_EQ(read_bytes(folder.path() / "stats.txt"), "fixed=0\n");
}

TEST(StatsFile, LargestCountSurvivesSaveAndLoad) {
    TempFolder folder;
    save_fix_count(folder.path(), UINT64_MAX);
    EXPECT_EQ(read_bytes(folder.path() / "stats.txt"), "fixed=18446744073709551615\n");

    load_fix_count(folder.path());
    // The counter is shared by all tests in the process and keeps this value afterwards, so a test
    // that depends on it has to store or load its own value first.
    EXPECT_EQ(fix_count.load(), UINT64_MAX);
}

TEST(FixCountText, GroupsDigitsByThreesAndPicksThePhrase) {
    struct Case {
        std::uint64_t count;
        std::string_view digits;
        std::string_view phrase;
    };
    // Groups are counted from the right, with no comma in front: 100000 gives "100,000", and the
    // 20 digits of UINT64_MAX give a group of two followed by six groups of three. Only a count of
    // exactly 1 takes the singular, so 0 is plural.
    const Case cases[] = {
        {0, "0", "words fixed so far"},
        {1, "1", "word fixed so far"},
        {2, "2", "words fixed so far"},
        {999, "999", "words fixed so far"},
        {1000, "1,000", "words fixed so far"},
        {100000, "100,000", "words fixed so far"},
        {1234567, "1,234,567", "words fixed so far"},
        {UINT64_MAX, "18,446,744,073,709,551,615", "words fixed so far"},
    };
    for (const Case& c : cases) {
        const FixCountText text = fix_count_text(c.count);
        // The streamed count tells which row failed, as all rows run inside one test.
        EXPECT_EQ(text.count, c.digits) << c.count;
        EXPECT_EQ(text.phrase, c.phrase) << c.count;
    }
}

TEST(FixCountText, ReadsTheSharedCounter) {
    // 1000 is the smallest count with a comma, so the expected text cannot come from a counter
    // left at zero.
    fix_count.store(1000);
    EXPECT_EQ(fix_count_text().count, "1,000");
    fix_count.store(0);
}

// --- Data folder ----------------------------------------------------------------

// Writes a '/'-separated test path in the platform's separator and encoding.
std::filesystem::path::string_type native(std::string_view generic) {
    // Each char becomes one unit of the native string, which is a wide one on Windows. That is
    // right only for ASCII, so the table below must not use other letters.
    std::filesystem::path::string_type text(generic.begin(), generic.end());
    // Where the preferred separator is already '/', this changes nothing.
    std::replace(text.begin(), text.end(), static_cast<std::filesystem::path::value_type>('/'),
                 std::filesystem::path::preferred_separator);
    return text;
}

TEST(DataFolder, AppendsPellixAfterExactlyOneSeparator) {
    struct Case {
        std::string_view appdata;
        std::string_view folder;
    };
    // With no base the result is the relative path "Pellix". Trailing separators are reduced to
    // one, and a base of "/" alone must keep its separator, or the folder would turn from absolute
    // to relative.
    const Case cases[] = {
        {"", "Pellix"},
        {"/home/ann/appdata", "/home/ann/appdata/Pellix"},
        {"/home/ann/appdata/", "/home/ann/appdata/Pellix"},
        {"/home/ann/appdata//", "/home/ann/appdata/Pellix"},
        {"/", "/Pellix"},
    };
    for (const Case& c : cases) {
        // The native strings are compared because path equality works element by element and would
        // accept a doubled separator as equal.
        EXPECT_EQ(data_folder_in(native(c.appdata)).native(), native(c.folder)) << c.appdata;
    }
}

TEST(DataFolder, ReadsAppdataOnEveryCallWithoutLosingLetters) {
    TempFolder folder;
    // Remembers the present APPDATA and restores it on leaving the test, also after a failed
    // check.
    ScopedAppdata appdata;
    const std::filesystem::path first = folder.path() / std::filesystem::path(u8"Zoë-日本");
    const std::filesystem::path second = folder.path() / "second";

    ScopedAppdata::set(first.native());
    EXPECT_EQ(data_folder(), first / "Pellix");
    // A folder remembered from the first call would still give the old path here. Neither folder
    // is created, as only paths are computed.
    ScopedAppdata::set(second.native());
    EXPECT_EQ(data_folder(), second / "Pellix");
    EXPECT_EQ(learned_words_path(), second / "Pellix" / "learned.txt");
}

TEST(DataFolder, WithoutAppdataTheFilesLiveInPellixUnderTheCurrentDirectory) {
    TempFolder folder;
    ScopedAppdata appdata;
    const std::filesystem::path old_directory = std::filesystem::current_path();
    // A relative "Pellix" is resolved against the current directory, so the files written below
    // land in the temporary folder.
    std::filesystem::current_path(folder.path());
    ScopedAppdata::set(std::nullopt);

    // Has to come before the saves, because replacing a file in a missing folder fails without
    // creating it.
    create_data_folder();
    save_settings({KeyboardChoice::Qwerty, false});
    save_fix_count(4);
    // Clears the counter so that the 4 checked at the end can only have come from the file.
    fix_count.store(0);
    load_fix_count();
    const std::optional<Settings> loaded = load_settings();

    // Moved back before any check, since a failing ASSERT_TRUE returns at once and would leave the
    // process in a folder about to be removed. Windows also refuses to remove a process's current
    // directory.
    std::filesystem::current_path(old_directory);
    EXPECT_EQ(read_bytes(folder.path() / "Pellix" / "settings.txt"),
              "keyboard=qwerty\npaused=0\nspelling=american\n");
    EXPECT_EQ(read_bytes(folder.path() / "Pellix" / "stats.txt"), "fixed=4\n");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->keyboard_choice, KeyboardChoice::Qwerty);
    EXPECT_EQ(fix_count.load(), 4u);
    // Leaves the shared counter at zero for the tests that follow.
    fix_count.store(0);
}

} // namespace
} // namespace pellix
