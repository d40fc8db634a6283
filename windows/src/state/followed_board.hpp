// The name of the standard board the worker's engine follows ("QWERTZ"), for
// the tray and the settings window: the worker writes it when the keyboard
// layout typed in brings another board, the UI thread reads it.
#pragma once

#include <mutex>
#include <string>

namespace pellix {

struct FollowedBoard {
    mutable std::mutex mutex;
    std::string name = "QWERTY";
};

void note_followed_board(FollowedBoard& board, std::string name);
std::string followed_board_name(const FollowedBoard& board);

// The program's record.
extern FollowedBoard followed_board;

} // namespace pellix
