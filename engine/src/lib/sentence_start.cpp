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

bool ends_with_white_space(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const unicode::Decoded last = unicode::decode_last_utf8(text);
    return last.valid && unicode::is_white_space(last.code_point);
}

std::string_view trim_trailing_white_space(std::string_view text) {
    while (ends_with_white_space(text)) {
        text.remove_suffix(unicode::decode_last_utf8(text).length);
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
    while (!text.empty() && is_closing(unicode::decode_last_utf8(text))) {
        text.remove_suffix(unicode::decode_last_utf8(text).length);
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
        const unicode::Decoded c = unicode::decode_last_utf8(text.substr(0, token_start));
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
