#include "context/secret_names.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace pellix {

namespace {

// Long words that name nothing but a secret: found anywhere inside a word,
// so that compounds and joined ids ("Passwortfeld", "newpassword") match.
constexpr std::string_view SECRET_STEMS[] = {
    "password",   "passwd",     "passcode",        "passphrase", "passwort",
    "kennwort",   "geheimzahl", "sicherheitscode", "wachtwoord", "beveiligingscode",
    "contrasena", "motdepasse", "toegangscode",
};

// Short forms and phrases, matched as whole words in a row. A phrase's words
// are separated by single spaces; an apostrophe or a hyphen in the field's
// name separates words too ("parola d'ordine", "palavra-passe").
constexpr std::string_view SECRET_PHRASES[] = {
    // English and the short forms every language borrows
    "pwd",
    "pin",
    "pins",
    "pincode",
    "cvv",
    "cvc",
    "otp",
    "totp",
    "one time code",
    "security code",
    "verification code",
    "secret",
    // French
    "mot de passe",
    "code confidentiel",
    "code de securite",
    // Spanish
    "clave de acceso",
    "codigo de seguridad",
    // Portuguese
    "senha",
    "senhas",
    "palavra passe",
    "codigo de seguranca",
    // Italian
    "parola d ordine",
    "codice di sicurezza",
    // Polish
    "haslo",
    "hasla",
    "hasel",
    "kod bezpieczenstwa",
    "kod dostepu",
};

// The base letter of each code point from U+00C0 to U+017F, lowercase; '-'
// where there is none (U+00D7 and U+00F7 are signs) and '?' for the letters
// that fold to two (handled before the table is read).
constexpr std::string_view LATIN_BASE_LETTERS = "aaaaaa?ceeeeiiiidnooooo-ouuuuyt?"
                                                "aaaaaa?ceeeeiiiidnooooo-ouuuuyty"
                                                "aaaaaaccccccccdd"
                                                "ddeeeeeeeeeegggg"
                                                "gggghhhhiiiiiiii"
                                                "ii??jjkkklllllll"
                                                "lllnnnnnnnnnoooo"
                                                "oo??rrrrrrssssss"
                                                "ssttttttuuuuuuuu"
                                                "uuuuwwyyyzzzzzzs";
constexpr char32_t FIRST_LATIN_LETTER = 0xC0;

// `c` lowercase and without its accent, for the letters of the Latin scripts
// the table covers; other letters are only lowercased.
std::string fold(char32_t c) {
    switch (c) {
    case 0xC6:
    case 0xE6:
        return "ae";
    case 0xDF:
        return "ss";
    case 0x132:
    case 0x133:
        return "ij";
    case 0x152:
    case 0x153:
        return "oe";
    default:
        break;
    }
    if (c >= 'A' && c <= 'Z') {
        return std::string(1, static_cast<char>(c - 'A' + 'a'));
    }
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    if (c >= FIRST_LATIN_LETTER && c - FIRST_LATIN_LETTER < LATIN_BASE_LETTERS.size()) {
        return std::string(1, LATIN_BASE_LETTERS[c - FIRST_LATIN_LETTER]);
    }
    std::string bytes;
    unicode::append_utf8(bytes, c);
    return unicode::to_lower(bytes);
}

enum class Kind : unsigned char { None, Lower, Upper, Digit };

Kind kind_of(char32_t c) {
    if (c < 0x80) {
        if (c >= 'a' && c <= 'z') {
            return Kind::Lower;
        }
        if (c >= 'A' && c <= 'Z') {
            return Kind::Upper;
        }
        return c >= '0' && c <= '9' ? Kind::Digit : Kind::None;
    }
    if (unicode::is_numeric(c)) {
        return Kind::Digit;
    }
    if (!unicode::is_alphabetic(c)) {
        return Kind::None;
    }
    std::string bytes;
    unicode::append_utf8(bytes, c);
    return unicode::to_lower(bytes) == bytes ? Kind::Lower : Kind::Upper;
}

// The text's words (split at everything but letters and digits), folded, and
// its parts: the words split once more where small letters meet a capital, at
// the end of a run of capitals before small letters ("PINCode"), and between
// letters and digits.
struct Words {
    std::vector<std::string> words;
    std::vector<std::string> parts;
};

Words split_words(std::string_view text) {
    Words out;
    std::string word;
    std::string part;
    Kind previous = Kind::None;
    std::size_t capitals_in_a_row = 0;
    std::size_t last_letter_length = 0; // bytes the previous code point folded to
    const auto close_part = [&] {
        if (!part.empty()) {
            out.parts.push_back(std::move(part));
            part.clear();
        }
    };
    while (!text.empty()) {
        const unicode::Decoded decoded = unicode::decode_utf8(text);
        text.remove_prefix(decoded.length);
        const Kind kind = decoded.valid ? kind_of(decoded.code_point) : Kind::None;
        if (kind == Kind::None) {
            close_part();
            if (!word.empty()) {
                out.words.push_back(std::move(word));
                word.clear();
            }
            previous = Kind::None;
            capitals_in_a_row = 0;
            continue;
        }
        const std::string folded = fold(decoded.code_point);
        if (previous != Kind::None) {
            const bool digit_change = (kind == Kind::Digit) != (previous == Kind::Digit);
            if (digit_change || (previous == Kind::Lower && kind == Kind::Upper)) {
                close_part();
            } else if (previous == Kind::Upper && kind == Kind::Lower && capitals_in_a_row >= 2) {
                // The last capital begins the next part: "PINCode" is PIN, Code.
                std::string last = part.substr(part.size() - last_letter_length);
                part.resize(part.size() - last_letter_length);
                close_part();
                part = std::move(last);
            }
        }
        capitals_in_a_row = kind == Kind::Upper ? capitals_in_a_row + 1 : 0;
        word += folded;
        part += folded;
        last_letter_length = folded.size();
        previous = kind;
    }
    close_part();
    if (!word.empty()) {
        out.words.push_back(std::move(word));
    }
    return out;
}

std::vector<std::string_view> phrase_words(std::string_view phrase) {
    std::vector<std::string_view> words;
    while (!phrase.empty()) {
        const std::size_t space = phrase.find(' ');
        words.push_back(phrase.substr(0, space));
        phrase = space == std::string_view::npos ? std::string_view() : phrase.substr(space + 1);
    }
    return words;
}

bool holds_phrase(const std::vector<std::string>& parts, std::string_view phrase) {
    const std::vector<std::string_view> wanted = phrase_words(phrase);
    if (wanted.size() > parts.size()) {
        return false;
    }
    for (std::size_t start = 0; start + wanted.size() <= parts.size(); ++start) {
        if (std::equal(wanted.begin(), wanted.end(),
                       parts.begin() + static_cast<std::ptrdiff_t>(start))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool names_a_secret(std::string_view text) {
    const Words split = split_words(text);
    for (const std::string& word : split.words) {
        for (std::string_view stem : SECRET_STEMS) {
            if (word.find(stem) != std::string::npos) {
                return true;
            }
        }
    }
    return std::any_of(std::begin(SECRET_PHRASES), std::end(SECRET_PHRASES),
                       [&](std::string_view phrase) { return holds_phrase(split.parts, phrase); });
}

} // namespace pellix
