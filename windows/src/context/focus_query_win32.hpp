// File: context/focus_query_win32.hpp
// The focused-element query as the worker's seam slot.
#pragma once

#include "context/focus_context.hpp"

#include <functional>
#include <optional>

namespace pellix {

// On a thread whose COM apartment is multithreaded: creates the UI Automation
// root object and returns a query of the focused element that uses it. When
// the object cannot be created, the query answers nothing every time.
std::function<std::optional<FocusContext>()> make_focus_query();

} // namespace pellix
