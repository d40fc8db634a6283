// Whether the text read before the caret ends with the word the worker
// tracked, as a whole word, and what text precedes it.
#pragma once

#include <cstdint>
#include <string_view>

namespace pellix {

enum class MatchKind : std::uint8_t {
    Match,        // the text ends with the word; `text_before_word` is what precedes it
    NotWholeWord, // the word is the tail of a longer token
    NoMatchYet,   // the text does not end with the word (perhaps not shown yet)
};

struct ContextMatch {
    MatchKind kind = MatchKind::NoMatchYet;
    std::string_view text_before_word; // a view into the text given; empty unless Match
};

// `text` and `word` are UTF-8; `separator` is the character that ended the
// word, which the application may or may not show yet.
ContextMatch match_context(std::string_view text, std::string_view word, char32_t separator);

} // namespace pellix
