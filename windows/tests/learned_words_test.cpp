// The learned-words file: what start-up teaches the engine from it, and what an
// undone correction appends to it.
#include "state/learned_words.hpp"

#include "state_files_fixture.hpp"

#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if __has_include(<sys/resource.h>)
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#define PELLIX_HAS_FILE_SIZE_LIMIT 1
#endif

namespace pellix {
namespace {

using fixture::read_bytes;
using fixture::TempFolder;
using fixture::write_bytes;

class LearnedWords : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder.path() / "learned.txt";
    Engine engine = Engine::build("the 773\nim => I'm\n", "");
};

TEST_F(LearnedWords, TrimmedLinesAreTaughtLowercased) {
    write_bytes(file, "Teh\r\n  wrold\t\no'clock\nim");

    read_learned_words(engine, file);

    EXPECT_TRUE(is_known_word(engine, "teh"));
    EXPECT_TRUE(is_known_word(engine, "wrold"));
    EXPECT_TRUE(is_known_word(engine, "o'clock"));
    EXPECT_FALSE(contraction_replacement(engine, "im"));
}

// A line the Add box would refuse is no learned word: not taught, not listed,
// and left in the file by a removal of every listed word.
TEST_F(LearnedWords, LinesTheAddBoxWouldRefuseAreSkippedAlike) {
    const std::string text = "Bad Line 123\nabc123\nCaf\xC3\xA9\ntwo  spaces\nx-ray\n#comment\n" +
                             std::string(65, 'q') + "\nZorp\n''\n";
    write_bytes(file, text);

    read_learned_words(engine, file);

    EXPECT_EQ(learned_word_count(engine), 1U);
    EXPECT_TRUE(is_known_word(engine, "zorp"));
    EXPECT_EQ(sorted_learned_words(text), std::vector<std::string>{"zorp"});
    for (const std::string_view line : {"Bad Line 123", "abc123", "Caf\xC3\xA9", "x-ray"}) {
        EXPECT_EQ(learned_word_of(line), "") << line;
    }
    EXPECT_EQ(learned_word_of(" O'Clock\r"), "o'clock");
}

TEST_F(LearnedWords, BlankLinesTeachNoEmptyWord) {
    write_bytes(file, "\n \r\n\t\n");

    read_learned_words(engine, file);

    EXPECT_FALSE(is_known_word(engine, ""));
}

// A damaged line costs only itself: the words before and after it, those
// appended later included, are still taught at every start.
TEST_F(LearnedWords, InvalidUtf8LineIsSkippedAlone) {
    write_bytes(file, "\xEF\xBB\xBFteh\nwr\xFFold\n\xC3\n");
    append_learned_word(file, "adn");

    read_learned_words(engine, file);

    EXPECT_TRUE(is_known_word(engine, "teh")); // not "\uFEFFteh"
    EXPECT_TRUE(is_known_word(engine, "adn"));
    EXPECT_FALSE(is_known_word(engine, "wr\xFFold"));
    EXPECT_FALSE(is_known_word(engine, "\xC3"));
    EXPECT_EQ(learned_word_count(engine), 2U);
}

TEST_F(LearnedWords, AppendLowercasesAndKeepsEveryEarlierWord) {
    write_bytes(file, "first\n");

    EXPECT_FALSE(append_learned_word(file, "Teh"));
    EXPECT_FALSE(append_learned_words(file, std::vector<std::string>{"Teh", "ADN"}));

    EXPECT_EQ(read_bytes(file), "first\nteh\nteh\nadn\n");
}

TEST_F(LearnedWords, AppendAfterALastLineWithoutLineEndStartsALineOfItsOwn) {
    write_bytes(file, "first\r\nsecond");

    append_learned_word(file, "adn");
    read_learned_words(engine, file);

    EXPECT_EQ(read_bytes(file), "first\r\nsecond\nadn\n");
    EXPECT_TRUE(is_known_word(engine, "second"));
    EXPECT_TRUE(is_known_word(engine, "adn"));
}

TEST_F(LearnedWords, AppendCreatesTheFileAndTheWordIsReadBack) {
    append_learned_word(file, "Teh");
    read_learned_words(engine, file);

    EXPECT_EQ(read_bytes(file), "teh\n");
    EXPECT_TRUE(is_known_word(engine, "teh"));
}

// One bad word must not make the whole file unreadable at the next start.
TEST_F(LearnedWords, InvalidUtf8WordIsNotAppended) {
    append_learned_word(file, "teh");
    append_learned_word(file, "t\xFF"
                              "h");
    read_learned_words(engine, file);

    EXPECT_EQ(read_bytes(file), "teh\n");
    EXPECT_TRUE(is_known_word(engine, "teh"));
}

#ifdef PELLIX_HAS_FILE_SIZE_LIMIT
// A file that cannot grow by the whole word (a full disk, here a size limit
// set in a child process): the file keeps its bytes, no fragment such as
// "becu" is learned at the next start, and the failure is reported.
TEST_F(LearnedWords, AnAppendThatCannotBeWrittenWholeLeavesTheFileAsItWas) {
    write_bytes(file, "first\nsecond");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending us
        const rlimit limit{17, 17};    // "first\nsecond" and 4 more bytes: "\nbec"
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::error_code error = append_learned_word(file, "becuase");
        _exit(error == std::errc::file_too_large ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure reported";
    EXPECT_EQ(read_bytes(file), "first\nsecond");
    EXPECT_EQ(save_problem_text(std::make_error_code(std::errc::file_too_large)),
              "the disk is full or the file has reached its size limit");
}
#endif

} // namespace
} // namespace pellix
