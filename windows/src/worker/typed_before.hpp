// What the worker saw typed into the field in front of the word in progress,
// for the engine where the application's text cannot be read: the words
// before a typo settle close contenders there too. It starts at a word start
// the worker saw itself and holds the text as the field shows it (a fix as
// typed over, Backspace taken back); whatever may have moved the caret or the
// focus forgets it. It lives in memory only, never beyond the field, and
// holds at most TYPED_BEFORE_LIMIT bytes.
#pragma once

#include "worker/desktop_seam.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

inline constexpr std::size_t TYPED_BEFORE_LIMIT = 200;

struct TypedBefore {
    bool known = false; // everything typed since a seen word start is in `text`
    std::string text;   // UTF-8; empty when not known
    // The focused element, as the first query since tracking began found
    // it: a query that finds another shows the focus moved.
    bool element_seen = false;
    std::vector<std::int32_t> runtime_id;
    WindowId element_window = 0;
};

// The caret may be anywhere now.
void forget_typed(TypedBefore& typed);

// A word ended with `shown` on the screen (the word, or the fix typed over
// it, and its ending character); `start_seen`: the worker saw what comes
// after it start a word. Where nothing is known, tracking begins after it.
void add_typed(TypedBefore& typed, std::string_view shown, bool start_seen);

// Enter: what follows starts a line of its own (a single-line field may have
// sent and emptied itself).
void start_typed_line(TypedBefore& typed);

// Backspace with no word in progress: the last character typed goes; past
// the start of what is known, nothing is known.
void erase_typed(TypedBefore& typed);

// An undo typed the word back in place of `shown` (the fix and its ending
// character), which the text ends with; otherwise nothing is known.
void take_back_typed(TypedBefore& typed, std::string_view shown);

// A query found this element focused: where it is not the one the text was
// typed into, the application moved the focus by itself, and nothing is known.
void note_typed_element(TypedBefore& typed, const std::vector<std::int32_t>& runtime_id,
                        WindowId element_window);

// The text for the engine, where it holds a word.
std::optional<std::string_view> typed_context(const TypedBefore& typed);

} // namespace pellix
