// File: pellix/word_characters.hpp
// How typed text is cut into words, for everything that tracks words the way
// the worker does (the worker itself, the context match, pellix-fix): which
// characters grow a word, which end it and ask for a correction, and which
// glue a word to the token before it.
#pragma once

#include "pellix/unicode.hpp"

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
