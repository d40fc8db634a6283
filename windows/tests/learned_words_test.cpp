// The learned-words file: what start-up teaches the engine from it, and what an
// undone correction appends to it.
#include "state/learned_words.hpp"

#include "state_files_fixture.hpp"

#include "pellix/engine.hpp"

#include <gtest/gtest.h>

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
    write_bytes(file, "Teh\r\n  wrold\t\n\xC2\xA0\xC3\x89"
                      "COLE\nim");

    read_learned_words(engine, file);

    EXPECT_TRUE(is_known_word(engine, "teh"));
    EXPECT_TRUE(is_known_word(engine, "wrold"));
    EXPECT_TRUE(is_known_word(engine, "\xC3\xA9"
                                      "cole"));
    EXPECT_FALSE(contraction_replacement(engine, "im"));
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

    append_learned_word(file, "Teh");
    append_learned_word(file, "Teh");
    append_learned_word(file, "\xC3\x89"
                              "COLE");

    EXPECT_EQ(read_bytes(file), "first\nteh\nteh\n\xC3\xA9"
                                "cole\n");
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

} // namespace
} // namespace pellix
