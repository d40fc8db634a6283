// The letters beyond a to z that each other language writes: a word spelled
// with them is a word of the language for the evidence a line gives.
#include "pellix/languages.hpp"
#include "pellix/unicode.hpp"

#include <array>

namespace pellix {

namespace {

// Each language's lowercase letters beyond a to z, in the order of Language.
constexpr std::array<std::u32string_view, 5> LETTERS = {{
    // French: àâæçéèêëîïôœùûüÿ
    U"\u00e0\u00e2\u00e6\u00e7\u00e9\u00e8\u00ea\u00eb\u00ee\u00ef\u00f4\u0153\u00f9\u00fb\u00fc"
    U"\u00ff",
    // Spanish: áéíñóúü
    U"\u00e1\u00e9\u00ed\u00f1\u00f3\u00fa\u00fc",
    // Portuguese: áâãàçéêíóôõúü
    U"\u00e1\u00e2\u00e3\u00e0\u00e7\u00e9\u00ea\u00ed\u00f3\u00f4\u00f5\u00fa\u00fc",
    // Dutch: áéèëíïóöúü
    U"\u00e1\u00e9\u00e8\u00eb\u00ed\u00ef\u00f3\u00f6\u00fa\u00fc",
    // Polish: ąćęłńóśźż
    U"\u0105\u0107\u0119\u0142\u0144\u00f3\u015b\u017a\u017c",
}};

} // namespace

bool is_language_spelling(Language language, std::string_view lower) {
    const std::u32string_view own = LETTERS[static_cast<std::size_t>(language)];
    bool beyond = false;
    for (std::size_t at = 0; at < lower.size();) {
        const unicode::Decoded c = unicode::decode_utf8(lower.substr(at));
        at += c.length;
        if (c.code_point < 0x80) {
            const bool letter =
                (c.code_point >= U'a' && c.code_point <= U'z') || c.code_point == U'\'';
            if (!letter) {
                return false;
            }
            continue;
        }
        if (!c.valid || own.find(c.code_point) == std::u32string_view::npos) {
            return false;
        }
        beyond = true;
    }
    return beyond && !is_accented_english_word(lower);
}

bool is_chosen_language_spelling(const Engine& engine, std::string_view lower) {
    const LanguageSet chosen = engine_languages(engine);
    for (const LanguageInfo& info : other_languages()) {
        if ((chosen & language_bit(info.language)) != 0 &&
            is_language_spelling(info.language, lower)) {
            return true;
        }
    }
    return false;
}

} // namespace pellix
