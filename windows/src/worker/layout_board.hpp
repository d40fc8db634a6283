// The standard board as the keyboard layout of the window typed into has it:
// the letter each letter key types, found once per layout and handed to the
// engine, which prices typing errors on those keys.
#pragma once

#include "pellix/engine.hpp"
#include "worker/desktop_seam.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace pellix {

struct WorkerState;

// The scan codes of the keys of each row of a standard board, in the order of
// StandardBoard's rows: from Q's key, from A's, and from the ISO key left of
// Z's (0x56). 0 is no key.
inline constexpr std::array<std::array<std::uint16_t, StandardBoard::KEYS_PER_ROW>, 3>
    BOARD_SCAN_CODES{{
        {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B},
        {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0},
        {0x56, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0},
    }};

// The board of the layout from the character each key types without Shift;
// nothing when the layout does not put each letter a to z on one of them (a
// non-Latin layout, or a query that failed).
std::optional<StandardBoard> layout_board(const DesktopSeam& seam, KeyboardLayoutId layout);

// Called with the layout of the window each key went to: the first key typed
// in a layout not followed yet gives the engine that layout's board (QWERTY's
// when it has none) and names it for the tray. A layout of 0 (the query
// failed) changes nothing.
void follow_keyboard_layout(WorkerState& state, const DesktopSeam& seam, KeyboardLayoutId layout);

} // namespace pellix
