/*
 * Asks a keyboard layout what its letter keys type, builds a board from the answers and hands it
 * to the engine. Boards are cached in the worker state, so a switch back to a layout still in the
 * cache costs a lookup and a comparison instead of a query for every key.
 */
#include "worker/layout_board.hpp"

#include "worker/worker_state.hpp"

#include <algorithm>
#include <string>

namespace pellix {

namespace {

// How many layouts' boards are remembered: more than a user switches between.
constexpr std::size_t BOARDS_KEPT = 8;

} // namespace

std::optional<StandardBoard> layout_board(const DesktopSeam& seam, KeyboardLayoutId layout) {
    std::array<std::string, 3> rows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::uint16_t scan : BOARD_SCAN_CODES[row]) {
            const char32_t c = scan == 0 ? U'\0' : seam_key_character(seam, scan, layout);
            // Only the letters a to z count; anything else is a key without one.
            rows[row].push_back(c < 0x80 ? static_cast<char>(c) : ' ');
        }
    }
    return standard_board(rows[0], rows[1], rows[2]);
}

void follow_keyboard_layout(WorkerState& state, const DesktopSeam& seam, KeyboardLayoutId layout) {
    if (layout == 0 || layout == state.followed_layout) {
        return;
    }
    state.followed_layout = layout;
    auto& known = state.layout_boards;
    auto found = std::find_if(known.begin(), known.end(),
                              [&](const auto& entry) { return entry.first == layout; });
    if (found == known.end()) {
        if (known.size() >= BOARDS_KEPT) {
            // Entries stand in the order they were added, so a ninth layout pushes out the oldest
            // one even if it was in use a moment ago.
            known.erase(known.begin());
        }
        // The QWERTY fallback is cached too, so a layout without a board is not queried again at
        // each switch.
        known.emplace_back(layout, layout_board(seam, layout).value_or(qwerty_board()));
        found = known.end() - 1;
    }
    if (found->second != engine_standard_board(state.engine)) {
        set_standard_board(state.engine, found->second);
        seam_note_board(seam, standard_board_name(found->second));
    }
}

} // namespace pellix
