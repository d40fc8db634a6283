// File: context/focus_query_win32.cpp
// Placeholder until the UI Automation query is built.
#include "context/focus_query_win32.hpp"

namespace pellix {

std::function<std::optional<FocusContext>()> make_focus_query() {
    return [] { return std::optional<FocusContext>{}; };
}

} // namespace pellix
