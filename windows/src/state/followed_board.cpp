/*
 * Replaces and copies the board name under its mutex, so a reader never gets a half-replaced
 * string.
 */
#include "state/followed_board.hpp"

#include <utility>

namespace pellix {

FollowedBoard followed_board;

void note_followed_board(FollowedBoard& board, std::string name) {
    std::lock_guard lock(board.mutex);
    board.name = std::move(name);
}

std::string followed_board_name(const FollowedBoard& board) {
    std::lock_guard lock(board.mutex);
    return board.name;
}

} // namespace pellix
