// Whether the text before a word ends a sentence: a final ".", "!" or "?",
// possibly inside closing quotes or brackets, then white space. An ellipsis
// and the period of a known abbreviation do not end a sentence.
#include "pellix/correct.hpp"
#include "pellix/unicode.hpp"

#include <algorithm>
#include <array>

namespace pellix {

namespace {

// Periods after these (lowercased) tokens end the abbreviation, not the sentence.
constexpr std::array<std::string_view, 13> ABBREVIATIONS = {
    "e.g", "i.e", "etc", "mrs", "approx", "vs", "mr", "ms", "dr", "st", "jr", "sr", "no"};

// The last code point of a non-empty text and its length in bytes.
unicode::Decoded last_code_point(std::string_view text) {
    const std::size_t length = unicode::last_code_point_length(text);
    unicode::Decoded decoded = unicode::decode_utf8(text.substr(text.size() - length));
    decoded.length = length;
    return decoded;
}

bool ends_with_white_space(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const unicode::Decoded last = last_code_point(text);
    return last.valid && unicode::is_white_space(last.code_point);
}

std::string_view trim_trailing_white_space(std::string_view text) {
    while (ends_with_white_space(text)) {
        text.remove_suffix(last_code_point(text).length);
    }
    return text;
}

bool is_closing(const unicode::Decoded& c) {
    return c.valid && (c.code_point == '"' || c.code_point == '\'' || c.code_point == ')' ||
                       c.code_point == ']' || c.code_point == 0x2019 || c.code_point == 0x201D);
}

} // namespace

bool is_sentence_start(std::optional<std::string_view> context) {
    if (!context || !ends_with_white_space(*context)) {
        return false;
    }
    std::string_view text = trim_trailing_white_space(*context);
    while (!text.empty() && is_closing(last_code_point(text))) {
        text.remove_suffix(last_code_point(text).length);
    }
    if (text.empty()) {
        return false;
    }
    const char mark = text.back();
    if (mark != '.' && mark != '!' && mark != '?') {
        return false;
    }
    text.remove_suffix(1);
    if (mark == '.' && !text.empty() && text.back() == '.') {
        return false;
    }
    // The last token: what follows the last white-space character.
    std::size_t token_start = text.size();
    while (token_start > 0) {
        const unicode::Decoded c = last_code_point(text.substr(0, token_start));
        if (c.valid && unicode::is_white_space(c.code_point)) {
            break;
        }
        token_start -= c.length;
    }
    std::string token(text.substr(token_start));
    std::transform(token.begin(), token.end(), token.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return std::find(ABBREVIATIONS.begin(), ABBREVIATIONS.end(), token) == ABBREVIATIONS.end();
}

} // namespace pellix
