// What one query of the focused element reports to the worker, and the rule
// that decides from the query's raw answers whether correcting there is
// allowed. The UI Automation calls that produce the answers live in the
// Windows-only query; everything decided from them is here.
#pragma once

#include "pellix/word_characters.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

inline constexpr std::int32_t EDIT_CONTROL_TYPE_ID = 50004; // UIA_EditControlTypeId

// Up to this many characters (UTF-16 units) before the caret are read;
// pellix-fix cuts its context the same way.
inline constexpr int CONTEXT_LENGTH = static_cast<int>(CONTEXT_UTF16_UNITS);

struct FocusContext {
    std::string process_name; // lowercased image file name; empty when unknown
    bool blocked = true;
    std::optional<std::string> text_before_caret; // UTF-8, absent when unreadable
    std::uint64_t element_window = 0; // the window the element names (HWND); 0 when none
    // What tells this element from every other on the desktop while it lasts;
    // empty when the element gives none.
    std::vector<std::int32_t> runtime_id;
    // Asked of every element not blocked, with or without text: an IME
    // composition is open in the focused window (or that could not be ruled out).
    bool composition_open = false;
};

// The answers of the focused-element queries that decide "blocked". Each
// default is the cautious reading of a failed call.
struct FocusAnswers {
    bool text_found = false;
    bool password = true;                     // a failed query counts as a password field
    std::optional<std::int32_t> control_type; // nothing when the query failed
    bool has_value_pattern = false;
    // The text was read through a text range, and the element has no value
    // pattern: only the range or the element's properties can say whether it
    // is read-only.
    bool text_from_range = false;
    // From the value pattern, or for text from a range, from the range or the
    // element's properties; nothing when the query failed or none could say.
    std::optional<bool> read_only;
    // The element's automation id and name, UTF-8 (empty when unknown).
    std::string automation_id;
    std::string name;
};

// A password field (flagged, or named as one: names_a_secret) and a read-only
// element are always blocked, whether or not text could be read. Otherwise
// text that could be read allows the element, unless it came from a range of
// an element that cannot say whether it is read-only: such an element is
// judged as one whose text cannot be read. Without text only an editable Edit
// control with a value pattern is allowed.
bool is_blocked(const FocusAnswers& answers);

} // namespace pellix
