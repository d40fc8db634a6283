// The focused-element query: what UI Automation and the focused element's
// process say about where the user is typing, and the worker's seam slot that
// asks it.
#pragma once

#include "context/focus_context.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pellix {

namespace uia {
struct IUIAutomation;
} // namespace uia

// One query of the focused element through `automation`. Nothing when there
// is no automation object or no focused element; every failed call inside is
// read as the cautious answer. Every object and string obtained is released
// before it returns.
std::optional<FocusContext> query_focus_context(uia::IUIAutomation* automation);

// The lowercased image file name of a process; empty when the process cannot
// be opened or its path does not fit 1024 UTF-16 units.
std::string process_image_name(std::uint32_t process_id);

// On a thread whose COM apartment is multithreaded: creates the UI Automation
// root object and returns a query of the focused element that uses it. When
// the object cannot be created, the query answers nothing every time. The
// returned function holds the object: destroy it before the thread leaves COM.
std::function<std::optional<FocusContext>()> make_focus_query();

} // namespace pellix
