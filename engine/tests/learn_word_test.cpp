// Learning words: lowercasing, the contraction rule it removes, scores it
// keeps, and learned words surviving table growth and moves of the engine.
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using pellix::Engine;

// Tests teaching words to an engine and taking them back, singly or from a text with one word per
// line. Most tests build a fresh engine from this small lexicon, change it, then read back scores,
// contraction rules and the learned word count. The lexicon has scored words and "typed =>
// replacement" rules, and learning affects the two differently: a scored word stays as it is,
// while a rule for the learned word is removed until the word is unlearned.
constexpr std::string_view LEXICON = "the 773\n"
                                     "hello 400\n"
                                     "dont => don't\n"
                                     "im => I'm\n";

TEST(LearnWord, LowercasedWordBecomesKnownWithScoreZeroButNoCandidate) {
    Engine engine = Engine::build(LEXICON, "");
    const std::size_t candidates = pellix::candidate_list(engine).size();
    pellix::learn_word(engine, "Teh");
    EXPECT_EQ(pellix::word_score(engine, "teh"), 0);
    // Lookup does not fold case. Learning stored "teh", so the capitalised form is still unknown.
    EXPECT_FALSE(pellix::is_known_word(engine, "Teh"));
    // A learned word is accepted as typed but must not be offered as a fix for other words, so the
    // candidate list keeps its size.
    EXPECT_EQ(pellix::candidate_list(engine).size(), candidates);
}

TEST(LearnWord, ExistingWordKeepsItsScore) {
    Engine engine = Engine::build(LEXICON, "");
    pellix::learn_word(engine, "THE");
    pellix::learn_word(engine, "the");
    EXPECT_EQ(pellix::word_score(engine, "the"), 773);
    // Words the lexicon already has are not counted as learned.
    EXPECT_EQ(pellix::learned_word_count(engine), 0U);
}

TEST(LearnWord, RemovesTheContractionTypedAsTheWord) {
    Engine engine = Engine::build(LEXICON, "");
    pellix::learn_word(engine, "Dont");
    EXPECT_EQ(pellix::contraction_replacement(engine, "dont"), std::nullopt);
    EXPECT_EQ(pellix::word_score(engine, "dont"), 0);
    // Only the rule for the learned word goes; the others stay.
    EXPECT_EQ(pellix::contraction_replacement(engine, "im"), "I'm");
}

TEST(LearnWord, UsesTheFullUnicodeLowercaseMapping) {
    Engine engine = Engine::build(LEXICON, "");
    // The literal is split because a hex escape takes in all hex digits that follow, and the C of
    // COLE is one.
    pellix::learn_word(engine, "\xC3\x89"
                               "COLE");            // ÉCOLE
    pellix::learn_word(engine, "\xC4\xB0stanbul"); // İstanbul: İ lowers to i + U+0307
    EXPECT_TRUE(pellix::is_known_word(engine, "\xC3\xA9"
                                              "cole"));
    EXPECT_TRUE(pellix::is_known_word(engine, "i\xCC\x87stanbul"));
}

TEST(UnlearnWord, TakesBackOnlyWhatLearningAdded) {
    Engine engine = Engine::build(LEXICON, "");
    for (const std::string_view word : {"teh", "zeta", "The", "dont"}) {
        pellix::learn_word(engine, word);
    }
    pellix::unlearn_word(engine, "TEH");   // case does not matter
    pellix::unlearn_word(engine, "the");   // a lexicon word stays known with its score
    pellix::unlearn_word(engine, "dont");  // the rule learning took out is back
    pellix::unlearn_word(engine, "never"); // never learned: nothing happens
    // No score at all means unknown, which differs from the 0 of a learned word.
    EXPECT_EQ(pellix::word_score(engine, "teh"), std::nullopt);
    EXPECT_EQ(pellix::word_score(engine, "zeta"), 0);
    EXPECT_EQ(pellix::word_score(engine, "the"), 773);
    EXPECT_EQ(pellix::word_score(engine, "dont"), std::nullopt);
    EXPECT_EQ(pellix::contraction_replacement(engine, "dont"), "don't");
    // Only "zeta" is left: "teh" and "dont" were taken back, and "The" was never added.
    EXPECT_EQ(pellix::learned_word_count(engine), 1U);
}

TEST(UnlearnWord, WordsLearnedAgainAndOthersStayIntactAcrossGrowth) {
    Engine engine = Engine::build(LEXICON, "");
    for (int i = 0; i < 1000; ++i) {
        pellix::learn_word(engine, "word" + std::to_string(i));
    }
    for (int i = 0; i < 1000; i += 2) {
        pellix::unlearn_word(engine, "word" + std::to_string(i));
    }
    // Takes the rule out, puts it back and takes it out again, so restoring it must leave it
    // removable.
    pellix::learn_word(engine, "dont");
    pellix::unlearn_word(engine, "dont");
    pellix::learn_word(engine, "dont");
    pellix::learn_word(engine, "word0");
    for (int i = 2000; i < 3000; ++i) { // the table grows after the erasures
        pellix::learn_word(engine, "word" + std::to_string(i));
    }
    // Starts at 1 because word0, though even, was learned again above.
    for (int i = 1; i < 1000; ++i) {
        ASSERT_EQ(pellix::is_known_word(engine, "word" + std::to_string(i)), i % 2 == 1) << i;
    }
    EXPECT_EQ(pellix::word_score(engine, "word0"), 0);
    EXPECT_EQ(pellix::word_score(engine, "dont"), 0);
    EXPECT_EQ(pellix::contraction_replacement(engine, "dont"), std::nullopt);
    EXPECT_EQ(pellix::contraction_replacement(engine, "im"), "I'm");
    // The 500 odd words, then "dont" and "word0", then the 1000 words from 2000 on.
    EXPECT_EQ(pellix::learned_word_count(engine), 500U + 2U + 1000U);
}

TEST(LearnWords, TeachesEachTrimmedValidLineOfTheText) {
    Engine engine = Engine::build(LEXICON, "");
    // Covers a byte order mark, a CRLF ending, an empty line, a blank one, a line with invalid
    // UTF-8, em spaces around a word, and a last line without a newline.
    pellix::learn_words(engine, "\xEF\xBB\xBF"
                                "Teh\r\n\n \t\n wr\xC3old \nadn\n\xE2\x80\x83im\xE2\x80\x83\nlast");
    for (const std::string_view word : {"teh", "adn", "last"}) {
        EXPECT_EQ(pellix::word_score(engine, word), 0) << word;
    }
    EXPECT_EQ(pellix::contraction_replacement(engine, "im"), std::nullopt); // em spaces trimmed
    EXPECT_EQ(pellix::learned_word_count(engine), 4U); // teh adn im last: no "", no damaged line
}

TEST(LearnWord, LearnedWordsSurviveTableGrowthAndMovingTheEngine) {
    Engine engine = Engine::build(LEXICON, "");
    std::string word;
    for (int i = 0; i < 2000; ++i) {
        word = "learned" + std::to_string(i); // short enough for the string's inline buffer
        // The same string is overwritten in each round, so the engine needs its own copy of the
        // text.
        pellix::learn_word(engine, word);
    }
    // Text in an inline buffer changes address when its string object moves, so a table pointing
    // into such buffers would dangle. Both move construction and move assignment over an already
    // built engine are tried.
    Engine moved = std::move(engine);
    Engine assigned = Engine::build("", "");
    assigned = std::move(moved);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(pellix::word_score(assigned, "learned" + std::to_string(i)), 0) << i;
    }
    EXPECT_EQ(pellix::word_score(assigned, "hello"), 400);
}

} // namespace
