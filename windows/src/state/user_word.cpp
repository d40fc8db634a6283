/*
 * Decides whether a text is one acceptable word, and returns it lowercased or the first reason it
 * is refused. The order of the tests picks the reason when several apply: "two w0rds" is TwoWords,
 * not NotLetters.
 */
#include "state/user_word.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>

namespace pellix {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool has_white_space(std::string_view text) {
    while (!text.empty()) {
        const unicode::Decoded decoded = unicode::decode_utf8(text);
        if (decoded.valid && unicode::is_white_space(decoded.code_point)) {
            return true;
        }
        text.remove_prefix(decoded.length);
    }
    return false;
}

} // namespace

WordCheck check_user_word(std::string_view text) {
    // Text that is not valid UTF-8 stays untrimmed and skips the white-space test; its bytes
    // outside ASCII then make it NotLetters.
    const std::string_view word =
        unicode::is_valid_utf8(text) ? unicode::trim_white_space(text) : text;
    if (word.empty()) {
        return {WordProblem::Empty, {}};
    }
    if (unicode::is_valid_utf8(word) && has_white_space(word)) {
        return {WordProblem::TwoWords, {}};
    }
    if (!std::all_of(word.begin(), word.end(),
                     [](char c) { return is_ascii_letter(c) || c == '\''; })) {
        return {WordProblem::NotLetters, {}};
    }
    if (std::none_of(word.begin(), word.end(), is_ascii_letter)) {
        return {WordProblem::NoLetter, {}};
    }
    // Only ASCII is left here, so bytes count characters: 64 pass, 65 do not.
    if (word.size() > LONGEST_USER_WORD) {
        return {WordProblem::TooLong, {}};
    }
    return {WordProblem::None, unicode::to_lower(word)};
}

} // namespace pellix
