// The other languages a user writes in: their words are left as typed,
// English typos are still fixed, nothing changes with none chosen, and the
// compiled-in sets read safely however they are cut.
#include "pellix/correct.hpp"
#include "pellix/languages.hpp"
#include "pellix/unicode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using pellix::Engine;
using pellix::Language;

const Engine& shipped_engine() {
    static const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    return engine;
}

struct LanguageCase {
    const char* word;
    Language language;
};

// Words the English engine changes that are words of the language.
class OtherLanguageWord : public testing::TestWithParam<LanguageCase> {};

TEST_P(OtherLanguageWord, IsChangedWithoutItsLanguageAndLeftAloneWithIt) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    const std::string word = GetParam().word;
    EXPECT_TRUE(pellix::correct_word(engine, word, std::nullopt, false).has_value());
    pellix::set_languages(engine, pellix::language_bit(GetParam().language));
    EXPECT_EQ(pellix::correct_word(engine, word, std::nullopt, false), std::nullopt);
    // At a sentence start only the capital letter may come.
    const std::optional<std::string> at_start =
        pellix::correct_word_in_context(engine, word, std::string("x. "));
    ASSERT_TRUE(at_start.has_value());
    EXPECT_EQ(pellix::unicode::to_lower(*at_start), word);
    EXPECT_EQ(pellix::find_fix_explained(engine, word).reason, pellix::FixReason::OtherLanguage);
}

INSTANTIATE_TEST_SUITE_P(Words, OtherLanguageWord,
                         testing::Values(LanguageCase{"vieillesse", Language::French},
                                         LanguageCase{
                                             "dont", Language::French}, // over the contraction rule
                                         LanguageCase{"exorcismo", Language::Spanish},
                                         LanguageCase{"gosta", Language::Portuguese},
                                         LanguageCase{"trekken", Language::Dutch},
                                         LanguageCase{"metronomem", Language::Polish}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.word)) {
                                 name += c == '\'' ? '_' : c;
                             }
                             return name;
                         });

TEST(OtherLanguages, EnglishTyposAreStillFixedWithEveryLanguageChosen) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    pellix::set_languages(engine, pellix::ALL_LANGUAGES);
    EXPECT_EQ(pellix::correct_word(engine, "teh", std::nullopt, false), "the");
    EXPECT_EQ(pellix::correct_word(engine, "recieve", std::nullopt, false), "receive");
    EXPECT_EQ(pellix::correct_word(engine, "becuase", std::nullopt, false), "because");
}

TEST(OtherLanguages, OnlyTheChosenLanguagesCount) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    EXPECT_EQ(pellix::engine_languages(engine), pellix::NO_LANGUAGES);
    pellix::set_languages(engine, pellix::language_bit(Language::French));
    EXPECT_TRUE(pellix::is_chosen_language_word(engine, "vieillesse"));
    EXPECT_FALSE(pellix::is_chosen_language_word(engine, "exorcismo"));
    pellix::set_languages(engine, 0xFF); // bits beyond the languages are dropped
    EXPECT_EQ(pellix::engine_languages(engine), pellix::ALL_LANGUAGES);
}

TEST(OtherLanguages, AWordBehindAnElidedPrefixCountsByTheWordAfterIt) {
    const Engine& engine = shipped_engine();
    EXPECT_TRUE(pellix::is_language_word(engine, Language::French, "l'homme"));
    EXPECT_TRUE(pellix::is_language_word(engine, Language::French, "qu'elle"));
    EXPECT_TRUE(pellix::is_language_word(engine, Language::French, "jusqu'aujourd'hui"));
    EXPECT_TRUE(pellix::is_language_word(engine, Language::French, "d'vieillesse"));
    EXPECT_FALSE(pellix::is_language_word(engine, Language::French, "l'"));
    EXPECT_FALSE(pellix::is_language_word(engine, Language::French, "l'qxzvb"));
    EXPECT_FALSE(pellix::is_language_word(engine, Language::French, "homme"));
    EXPECT_FALSE(pellix::is_language_word(engine, Language::Spanish, "l'exorcismo"));
}

TEST(OtherLanguages, CodesNameEachLanguageOnce) {
    for (const pellix::LanguageInfo& info : pellix::other_languages()) {
        EXPECT_EQ(pellix::language_coded(info.code), info.language) << info.code;
    }
    EXPECT_EQ(pellix::language_coded("de"), std::nullopt);
    EXPECT_EQ(pellix::language_coded(""), std::nullopt);
}

TEST(OtherLanguages, EnglishWordsWithAccentsAreKnown) {
    const Engine& engine = shipped_engine();
    for (const char* word : {"café", "naïve", "résumé", "fiancée", "jalapeño"}) {
        EXPECT_TRUE(pellix::is_known_word(engine, word)) << word;
    }
    EXPECT_FALSE(pellix::is_known_word(engine, "vieillé"));
    // Never changed, as every word with letters beyond a to z.
    EXPECT_EQ(pellix::correct_word(engine, "été", std::string(""), false), std::nullopt);
    EXPECT_EQ(pellix::correct_word(engine, "señor", std::nullopt, false), std::nullopt);
}

TEST(OtherLanguages, DamagedSetDataHoldsNoWordAndReadsNothingOutside) {
    const std::span<const std::byte> data = pellix::embedded_language_set(Language::Spanish);
    ASSERT_TRUE(pellix::word_set_contains(data, "exorcismo"));
    // Every cut of the data, down to nothing: no read past its end (the
    // sanitizers watch), and no cut before the codes ends up holding the word.
    for (std::size_t size = 0; size < data.size(); size += size < 4096 ? 1 : 4093) {
        (void)pellix::word_set_contains(data.first(size), "exorcismo");
        (void)pellix::word_set_contains(data.first(size), "zurdo");
    }
    EXPECT_FALSE(pellix::word_set_contains(data.first(31), "exorcismo"));
    std::vector<std::byte> wrong(data.begin(), data.end());
    wrong[0] = std::byte{'Q'};
    EXPECT_FALSE(pellix::word_set_contains(wrong, "exorcismo"));
    std::vector<std::byte> ones(data.size(), std::byte{0xFF});
    std::copy(data.begin(), data.begin() + 32, ones.begin());
    (void)pellix::word_set_contains(ones, "exorcismo");
}

} // namespace
