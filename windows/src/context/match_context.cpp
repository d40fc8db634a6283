/*
 * Works backwards from the end of the text: drops one separator if it is shown, requires the word
 * there, then has ends_inside_token judge what precedes it. With a space as separator, "say teh "
 * shrinks to "say teh" and gives Match with "say " before the word.
 */
#include "context/match_context.hpp"

#include "pellix/unicode.hpp"
#include "pellix/word_characters.hpp"

#include <string>

namespace pellix {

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
    if (ends_inside_token(before)) {
        return {MatchKind::NotWholeWord, {}};
    }
    return {MatchKind::Match, before};
}

} // namespace pellix
