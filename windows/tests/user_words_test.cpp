// Adding, importing and exporting learned words in the "Your words and apps"
// window: which typed words are accepted and what is said about the others,
// what an import file yields and what is reported, and the refused files.
#include "window/user_words.hpp"

#include "state_files_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellix {
namespace {

using Words = std::vector<std::string>;

// The name becomes part of the test's name, so GoogleTest needs it unique and made of letters and
// digits. The views point at string literals, which outlive the parameters. For a refused text the
// expected word is empty.
struct WordCase {
    const char* name;
    std::string_view text;
    WordProblem problem;
    std::string_view word;
};

class UserWord : public ::testing::TestWithParam<WordCase> {};

// The last check ties text to problem both ways: an accepted word has no message, and each refused
// case must have one.
TEST_P(UserWord, IsAcceptedOnlyAsOneWordOfLettersAndApostrophes) {
    const WordCheck check = check_user_word(GetParam().text);
    EXPECT_EQ(check.problem, GetParam().problem);
    EXPECT_EQ(check.word, GetParam().word);
    EXPECT_EQ(word_problem_text(check.problem).empty(), check.problem == WordProblem::None);
}

// White space is more than ASCII here: the em space (E2 80 83) is trimmed to nothing in Empty, and
// the no-break space (C2 A0) separates two words. That literal is split because "c" is a hex digit
// and would be read into the escape. Longest is 32 + 32 = 64 letters and passes, TooLong is 32 +
// 33 = 65. An invalid byte is reported as NotLetters, since the box has no separate problem for
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserWord,
    ::testing::Values(WordCase{"Plain", "teh", WordProblem::None, "teh"},
                      WordCase{"Lowercased", "  Pellix\t", WordProblem::None, "pellix"},
                      WordCase{"Apostrophes", "o'clock", WordProblem::None, "o'clock"},
                      WordCase{"Empty", " \xE2\x80\x83 ", WordProblem::Empty, ""},
                      WordCase{"TwoWords", "ice cream", WordProblem::TwoWords, ""},
                      WordCase{"NoBreakSpaceInside",
                               "ice\xC2\xA0"
                               "cream",
                               WordProblem::TwoWords, ""},
                      WordCase{"Digit", "mp3", WordProblem::NotLetters, ""},
                      WordCase{"Hyphen", "e-mail", WordProblem::NotLetters, ""},
                      WordCase{"NonAscii", "caf\xC3\xA9", WordProblem::NotLetters, ""},
                      WordCase{"NotUtf8", "te\xFFh", WordProblem::NotLetters, ""},
                      WordCase{"ApostrophesOnly", "''", WordProblem::NoLetter, ""},
                      WordCase{"Longest",
                               std::string_view("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                                                "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
                               WordProblem::None,
                               "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
                      WordCase{"TooLong",
                               std::string_view("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                                                "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
                               WordProblem::TooLong, ""}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// Line by line: Zorp is new, teh is known, the blank line counts nowhere, "ice cream" has a space,
// the \xFF line is not UTF-8, zorp repeats a word from the same file, mp3 has a digit, and qux'd
// is new though no LF ends it. That makes 2 added, 2 already there and 3 skipped.
TEST(Import, CountsAddedAlreadyThereAndSkippedLinesWithTheirReasons) {
    const Words known = {"adn", "teh"};
    const ImportResult result = parse_import("\xEF\xBB\xBF"
                                             "Zorp\r\nteh\r\n\r\nice cream\nwr\xFFold\nzorp\n"
                                             "mp3\nqux'd",
                                             known);
    EXPECT_EQ(result.refusal, ImportRefusal::None);
    EXPECT_EQ(result.new_words, (Words{"zorp", "qux'd"}));
    EXPECT_EQ(result.already_there, 2U) << "teh, and zorp a second time";
    EXPECT_EQ(result.not_utf8, 1U);
    EXPECT_EQ(import_summary_text(result),
              "Added 2 words; 2 were already there; 3 lines skipped (1 not UTF-8 text, "
              "1 with a space inside, 1 with a character other than a to z and the "
              "apostrophe).");

    // Each line skipped for what the Add box says of it.
    const ImportResult one = parse_import(
        "teh\nnew\n" + std::string(65, 'a') + "\nabc123\ncaf\xC3\xA9\nx-ray\n#comment\n''", known);
    // The four with a wrong character are abc123, café, x-ray and #comment: there is no comment
    // syntax in an import file. The two quotes lack a letter and the 65 a's are one too long.
    // Counts of one take the singular.
    EXPECT_EQ(import_summary_text(one),
              "Added 1 word; 1 was already there; 6 lines skipped (4 with a character other "
              "than a to z and the apostrophe, 1 without a letter, 1 longer than 64 letters).");
    EXPECT_EQ(import_summary_text(parse_import("", known)), "Added 0 words; 0 were already there.");

    std::string many;
    // i stays below 1,234, so i / 676 is 0 or 1 and the 1,234 words are distinct. Importing the
    // text twice over then makes the whole second copy "already there", and both counts need the
    // thousands comma.
    for (int i = 0; i < 1234; ++i) {
        many += {'w', static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26),
                 static_cast<char>('a' + i / 676), '\n'};
    }
    EXPECT_EQ(import_summary_text(parse_import(many + many, {})),
              "Added 1,234 words; 1,234 were already there.");
}

TEST(Import, BinaryHugeAndUnreadableFilesAreRefusedWithTheReason) {
    fixture::TempFolder folder;
    const std::filesystem::path binary = folder.path() / "picture.png";
    // The length is given because a view built from the bare literal would end at the first NUL: 8
    // + 4 + 4 = 16 bytes.
    fixture::write_bytes(binary, std::string_view("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16));
    const std::filesystem::path nul = folder.path() / "words.txt";
    // A single NUL among ordinary lines is enough to refuse the file, whatever its extension. The
    // 12 bytes include it.
    fixture::write_bytes(nul, std::string_view("alpha\nbe\0ta\n", 12));
    const std::filesystem::path huge = folder.path() / "huge.txt";
    fixture::write_bytes(huge, "word\n");
    // Growing the file fills it with zero bytes, so by its contents it would be refused as Binary.
    // The expected TooLarge shows that the size is judged first.
    std::filesystem::resize_file(huge, LARGEST_IMPORT_BYTES + 1); // sparse: costs no disk

    // Checks for every refused file that no words came out with the refusal, so a caller can't add
    // half an import.
    const auto refusal = [](const std::filesystem::path& file) {
        const ImportResult result = read_import_file(file, {});
        EXPECT_TRUE(result.new_words.empty());
        return std::make_pair(result.refusal, import_summary_text(result));
    };
    EXPECT_EQ(refusal(binary), std::make_pair(ImportRefusal::Binary,
                                              std::string("Nothing imported: the file is not a "
                                                          "text file.")));
    EXPECT_EQ(refusal(nul).second, "Nothing imported: the file is not a text file.");
    EXPECT_EQ(refusal(huge), std::make_pair(ImportRefusal::TooLarge,
                                            std::string("Nothing imported: the file is larger "
                                                        "than 64 MB.")));
    EXPECT_EQ(refusal(folder.path() / "missing.txt").first, ImportRefusal::Unreadable);
    EXPECT_EQ(refusal(folder.path()).first, ImportRefusal::Unreadable) << "a folder";
}

// Exporting over the list the worker edits would replace it, so the check must see through other
// spellings of the same path, such as a "." in the middle or different case.
TEST(Export, OntoTheLearnedWordsFileIsRefused) {
    fixture::TempFolder folder;
    const std::filesystem::path learned = folder.path() / "learned.txt";
    fixture::write_bytes(learned, "teh\n");
    EXPECT_TRUE(is_learned_file(learned, learned));
    EXPECT_TRUE(is_learned_file(folder.path() / "." / "learned.txt", learned));
    EXPECT_TRUE(is_learned_file(folder.path() / "Learned.TXT", learned)) << "Windows ignores case";
    EXPECT_FALSE(is_learned_file(folder.path() / "words.txt", learned));
    // With the file gone, the answer has to come from the paths: asking the file system whether
    // two names are the same file fails when neither exists.
    std::filesystem::remove(learned);
    EXPECT_TRUE(is_learned_file(learned, learned)) << "also before the first word is learned";
}

// Each word ends in LF, the last one too, which is a form parse_import reads back. No words give
// an empty text, not a blank line.
TEST(Export, OneWordALine) {
    EXPECT_EQ(export_text(Words{"adn", "teh"}), "adn\nteh\n");
    EXPECT_EQ(export_text({}), "");
}

} // namespace
} // namespace pellix
