// How typed text is cut into words, for everything that tracks words the way
// the worker does (the worker itself, the context match, pellix-fix): which
// characters grow a word, which end it and ask for a correction, and which
// glue a word to the token before it.
#pragma once

#include "pellix/unicode.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellix {

// The characters whose typing ends a word and may start a correction:
// space ! , . : ; ?  (Enter and Tab never do.)
constexpr bool is_word_separator(char32_t c) {
    return c == U' ' || c == U'!' || c == U',' || c == U'.' || c == U':' || c == U';' || c == U'?';
}

// The characters that join a word to the text right before it into an e-mail
// address, a web address, a path or a file name (jsmith@example, docs/report,
// report.txt, http:): a word that follows one of them with no white space
// between is part of that name and stays as typed.
constexpr bool joins_name_parts(char32_t c) {
    return c == U'@' || c == U'/' || c == U'\\' || c == U'.' || c == U':';
}

// A letter that grows a word: ASCII, or Alphabetic from U+00AA on.
inline bool is_word_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= 0xAA && unicode::is_alphabetic(c));
}

// What typing one character does to the word being typed; `in_word`: the
// word has at least one character. The one tracking rule for the worker and
// pellix-fix, so that pellix-fix previews exactly what typing does.
enum class WordStep : std::uint8_t {
    Grow,    // a letter, or an apostrophe inside the word (don't)
    Attempt, // a separator after a word: it is finished and may be corrected
    End,     // anything else ends the word as typed
};

inline WordStep word_step(bool in_word, char32_t c) {
    if (is_word_letter(c)) {
        return WordStep::Grow;
    }
    if (c == U'\'') {
        return in_word ? WordStep::Grow : WordStep::End;
    }
    if (is_word_separator(c)) {
        return in_word ? WordStep::Attempt : WordStep::End;
    }
    return WordStep::End;
}

// The text before the caret the engine is given as context: this many
// UTF-16 units, as an application's text is counted.
inline constexpr std::size_t CONTEXT_UTF16_UNITS = 200;

// The last `units` UTF-16 units of a UTF-8 text, as UTF-8, the way they read
// after a cut in UTF-16: a character outside the BMP counts two, and one cut
// in half leaves its second half, which reads as U+FFFD. An invalid byte
// counts one and is kept as it is.
std::string last_utf16_units(std::string_view text, std::size_t units);

// Whether the text before a word ends in a character that would continue the
// word's token (a letter, a digit or other number, an apostrophe): the word is
// then only the tail of a longer token.
inline bool ends_inside_token(std::string_view before) {
    if (before.empty()) {
        return false;
    }
    const unicode::Decoded last = unicode::decode_last_utf8(before);
    return last.valid && (last.code_point == U'\'' || unicode::is_alphanumeric(last.code_point));
}

} // namespace pellix
