// The other languages a user writes in besides English: their words are
// left as typed, but for a rare one that is clearly an English typo. Each
// language's words are a compiled-in set of word hashes (Golomb-Rice coded,
// read in place), holding the words of the letters a to z and apostrophes
// that are not English words (the only words the engine ever changes): in
// lowercase, and the names its list has only with a capital (Indes) with
// it; words with other letters are never changed in any case. A second set
// holds its common words, and a third the English words it has too that the
// engine may offer as fixes: on a line in the language those fixes are still
// typed, and the others, English alone, are not. A set answers for a word it
// lacks with a small chance (one in 128, one in 64 for Polish's words).
#pragma once

#include "pellix/engine.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pellix {

enum class Language : std::uint8_t {
    French = 0,
    Spanish = 1,
    Portuguese = 2,
    Dutch = 3,
    Polish = 4
};

struct LanguageInfo {
    Language language = Language::French;
    std::string_view code; // as settings.txt and pellix-fix name it: fr
    std::string_view name; // as the settings window shows it: French
};

// In the order the settings window lists them.
std::span<const LanguageInfo> other_languages();
std::optional<Language> language_coded(std::string_view code);

// A set of chosen languages, one bit a language (bit n: Language n).
using LanguageSet = std::uint8_t;
constexpr LanguageSet language_bit(Language language) {
    return static_cast<LanguageSet>(1U << static_cast<unsigned>(language));
}
inline constexpr LanguageSet NO_LANGUAGES = 0;
inline constexpr LanguageSet ALL_LANGUAGES = 0x1F;

// The chosen languages, none when the engine is built.
void set_languages(Engine& engine, LanguageSet languages);
LanguageSet engine_languages(const Engine& engine);

// Whether a lowercase word is a word of this language's set; a word behind
// an elided prefix of the language (l'homme, qu'elle) counts by the word
// after the prefix, which may also be a word the set leaves to English.
bool is_language_word(const Engine& english, Language language, std::string_view lower);
// Of any language chosen in the engine.
bool is_chosen_language_word(const Engine& engine, std::string_view lower);
// A word of a chosen language that is no English word. The sets hold none:
// an English word that a set answers for is one it takes for its own by
// chance (one in 128, or 64).
bool is_chosen_language_word_only(const Engine& engine, std::string_view lower);

// Whether a word typed with its first letter a capital, given in lowercase,
// is a name of a chosen language: one its list has only with a capital.
bool is_chosen_language_name(const Engine& engine, std::string_view lower);

// Whether a lowercase word is one of the commonest of a chosen language (of
// the 10,000 commonest of its frequency list, those its set holds), or
// behind one of its elided prefixes: a word the user surely meant.
bool is_chosen_common_word(const Engine& engine, std::string_view lower);
// Whether a lowercase word is one English has too, of those the engine may
// offer as fixes (version, option, tableau in French); a set answers for a
// word it lacks 1 in 32 times.
bool is_shared_word(Language language, std::string_view lower);
// Of any language chosen in the engine.
bool is_chosen_language_shared_word(const Engine& engine, std::string_view lower);

// Whether a lowercase word starts with an elided prefix of a language
// chosen in the engine (l'exlusion, qu'ils), whatever follows it.
bool has_chosen_elision(const Engine& engine, std::string_view lower);

// Whether a lowercase word with letters beyond a to z is spelled in the
// language's alphabet (été and déjà in French, señor in Spanish, łódź in
// Polish), each other letter a to z or an apostrophe, and is no English word
// with accents. The languages' own lists of such words are not compiled in
// (their accented forms number over 2.7 million, 2.2 million of them
// Polish): as evidence of the language a line is written in, the spelling
// stands in for them.
bool is_language_spelling(Language language, std::string_view lower);
// In any language chosen in the engine.
bool is_chosen_language_spelling(const Engine& engine, std::string_view lower);

// English words with letters beyond a to z (café, naïve, résumé), lowercase.
bool is_accented_english_word(std::string_view lower);

// The compiled-in data: a language's set, its common words' set, its set of
// the fixes it shares with English, and the English words with accents,
// sorted by their bytes, one a line.
std::span<const std::byte> embedded_language_set(Language language);
std::span<const std::byte> embedded_common_words(Language language);
std::span<const std::byte> embedded_shared_set(Language language);
std::string_view embedded_accented_words();

// Reads a set's data (in the layout tools/data/language_sets.py writes);
// false for data too short or not of that layout, which then holds no word.
bool word_set_contains(std::span<const std::byte> data, std::string_view word);

} // namespace pellix
