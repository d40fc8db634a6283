// File: context/match_context.cpp
#include "context/match_context.hpp"

#include "pellix/unicode.hpp"

#include <string>

namespace pellix {

namespace {

// A character that would continue the token the word belongs to.
bool continues_token(char32_t c) {
    return c == U'\'' || unicode::is_alphanumeric(c);
}

} // namespace

ContextMatch match_context(std::string_view text, std::string_view word, char32_t separator) {
    std::string separator_bytes;
    unicode::append_utf8(separator_bytes, separator);
    if (!separator_bytes.empty() && text.ends_with(separator_bytes)) {
        text.remove_suffix(separator_bytes.size());
    }
    if (!text.ends_with(word)) {
        return {MatchKind::NoMatchYet, {}};
    }
    const std::string_view before = text.substr(0, text.size() - word.size());
    if (before.empty()) {
        return {MatchKind::Match, before};
    }
    const std::size_t last_length = unicode::last_code_point_length(before);
    const unicode::Decoded previous =
        unicode::decode_utf8(before.substr(before.size() - last_length));
    if (previous.valid && continues_token(previous.code_point)) {
        return {MatchKind::NotWholeWord, {}};
    }
    return {MatchKind::Match, before};
}

} // namespace pellix
