// The other languages a user writes in: their words are left as typed but
// for a rare one that is a clear English slip, English typos are still
// fixed, nothing changes with none chosen, and the compiled-in sets read
// safely however they are cut.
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

struct SlipCase {
    const char* word;
    Language language;
    const char* fixed; // nullptr: left as typed
};

// Words of the language's set that English reads as one slip from a common
// word: a rare one of the language gives way, a common one stays, and the
// set holds no acronym in lowercase.
class LanguageWordOrSlip : public testing::TestWithParam<SlipCase> {};

TEST_P(LanguageWordOrSlip, OnlyARareWordGivesWayToAClearSlip) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    pellix::set_languages(engine, pellix::language_bit(GetParam().language));
    ASSERT_TRUE(pellix::is_chosen_language_word(engine, GetParam().word) ||
                GetParam().fixed != nullptr);
    const std::optional<std::string> fixed =
        pellix::correct_word(engine, GetParam().word, std::nullopt, false);
    if (GetParam().fixed == nullptr) {
        EXPECT_EQ(fixed, std::nullopt);
    } else {
        EXPECT_EQ(fixed, GetParam().fixed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, LanguageWordOrSlip,
    testing::Values(SlipCase{"copule", Language::French, "couple"}, // rare: a copula
                    SlipCase{"ses", Language::French, nullptr},     // common: its
                    SlipCase{"adn", Language::French, "and"},       // only ADN in the list
                    SlipCase{"intrest", Language::Dutch, "interest"},
                    SlipCase{"geen", Language::Dutch, nullptr}, // common: no, none
                    SlipCase{"simpel", Language::Dutch, nullptr},
                    SlipCase{"hace", Language::Spanish, nullptr},
                    SlipCase{"numer", Language::Polish, nullptr},
                    // meeting is ahead of meeping by less than twice the
                    // keyboard's lead
                    SlipCase{"meeging", Language::Dutch, nullptr}),
    [](const testing::TestParamInfo<SlipCase>& info) {
        return std::string(info.param.word) +
               std::string(
                   pellix::other_languages()[static_cast<std::size_t>(info.param.language)].code);
    });

TEST(OtherLanguages, TheWordsBeforeMustReadAsEnglishForARareWordToGiveWay) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    pellix::set_languages(engine, pellix::language_bit(Language::French));
    EXPECT_EQ(pellix::correct_word_in_context(engine, "copule", std::string("a ")), "couple");
    // After a word of the language.
    EXPECT_EQ(pellix::correct_word_in_context(engine, "copule", std::string("ma vieillesse ")),
              std::nullopt);
    // After words that make the fix less likely than it is alone (in me
    // late), though alone it is a clear slip.
    EXPECT_EQ(pellix::correct_word(engine, "laye", std::nullopt, false), "late");
    EXPECT_EQ(pellix::correct_word_in_context(engine, "laye", std::string("in me ")), std::nullopt);
}

TEST(OtherLanguages, ANameOfTheLanguageStaysAtASentenceStart) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    const std::string start = "It was late. ";
    EXPECT_EQ(pellix::correct_word_in_context(engine, "Quik", start), "Quick");
    pellix::set_languages(engine, pellix::language_bit(Language::Dutch));
    EXPECT_TRUE(pellix::is_chosen_language_name(engine, "quik"));
    EXPECT_FALSE(pellix::is_chosen_language_word(engine, "quik"));
    EXPECT_EQ(pellix::correct_word_in_context(engine, "Quik", start), std::nullopt);
    EXPECT_EQ(pellix::correct_word_in_context(engine, "quik", std::string("a ")), "quick");
}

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

namespace {

constexpr pellix::LanguageSet FRENCH = pellix::language_bit(Language::French);
constexpr pellix::LanguageSet POLISH = pellix::language_bit(Language::Polish);

TEST(LanguageSpelling, TheLettersOfEachLanguageAndNoOther) {
    struct Case {
        const char* word;
        Language language;
        bool spelled;
    };
    for (const Case& c : {Case{"\u00e9t\u00e9", Language::French, true},
                          Case{"c\u00f4t\u00e9", Language::French, true},
                          Case{"l'\u00e9t\u00e9", Language::French, true},
                          Case{"canci\u00f3n", Language::Spanish, true},
                          Case{"canci\u00f3n", Language::French, false},
                          Case{"\u0142\u00f3d\u017a", Language::Polish, true},
                          Case{"stra\u00dfe", Language::Dutch, false},     // German
                          Case{"na\u00efve", Language::French, false},     // English
                          Case{"d\u00e9j\u00e0", Language::French, false}, // English
                          Case{"caf\u00e9", Language::Spanish, false},     // English
                          Case{"cafe", Language::French, false}, // no letter beyond a to z
                          Case{"\u00e9t\u00e92", Language::French, false},
                          Case{"\xc3", Language::French, false}}) { // cut short
        EXPECT_EQ(pellix::is_language_spelling(c.language, c.word), c.spelled) << c.word;
    }
}

TEST(SharedWords, AreTheFixesALanguageHasToo) {
    EXPECT_TRUE(pellix::is_shared_word(Language::French, "version"));
    EXPECT_TRUE(pellix::is_shared_word(Language::French, "option"));
    EXPECT_FALSE(pellix::is_shared_word(Language::French, "invade"));
    EXPECT_TRUE(pellix::is_shared_word(Language::Spanish, "local"));
    EXPECT_FALSE(pellix::is_shared_word(Language::Portuguese, "active"));
}

// What makes a line read as a chosen language, with French or Polish
// chosen: "invalde" is fixed to "invade" on an English line.
struct LineCase {
    const char* context;
    pellix::LanguageSet languages;
    std::optional<std::string> expected;
};

class LanguageLine : public testing::TestWithParam<LineCase> {};

TEST_P(LanguageLine, LeavesAnEnglishFixOutOnALineOfTheLanguage) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    pellix::set_languages(engine, GetParam().languages);
    EXPECT_EQ(pellix::correct_word_in_context(engine, "invalde", std::string(GetParam().context)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, LanguageLine,
                         testing::Values(
                             // Two words of the list, more than words of English grammar.
                             LineCase{"avec les voisins ", FRENCH, std::nullopt},
                             LineCase{"the voisins and the avec ", FRENCH, "invade"},
                             // Not on a line before.
                             LineCase{"avec les voisins\nthen ", FRENCH, "invade"},
                             // Names: a capitalised word counts for English only.
                             LineCase{"avec les Voisins ", FRENCH, "invade"},
                             // Words spelled with the language's letters.
                             LineCase{"\u00e9t\u00e9 c\u00f4t\u00e9 ", FRENCH, std::nullopt},
                             LineCase{"canci\u00f3n a\u00f1o ", FRENCH, "invade"},
                             // English words the Polish set takes for its own by chance (small,
                             // patch) are English.
                             LineCase{"small patch ", POLISH, "invade"},
                             // One word of the language is not enough.
                             LineCase{"les voisins ", FRENCH, "invade"}));

// The typed word's elided prefix counts as a word of the language.
TEST(LanguageLine, TheTypedWordsElisionCounts) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    pellix::set_languages(engine, FRENCH);
    EXPECT_EQ(pellix::correct_word_in_context(engine, "d'exlusion", "sp\u00e9cifier le motif "),
              std::nullopt);
    EXPECT_EQ(pellix::correct_word_in_context(engine, "d'exlusion", "le motif "), "delusion");
}

} // namespace
