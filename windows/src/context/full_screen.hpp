// Staying out of full-screen games and presentations: the shell's answer about
// the user's notification state decides, as numbers of its
// QUERY_USER_NOTIFICATION_STATE, so that the rule is tested without Windows.
#pragma once

#include <cstdint>
#include <optional>

namespace pellix {

inline constexpr std::int32_t QUNS_RUNNING_D3D_FULL_SCREEN_STATE = 3;
inline constexpr std::int32_t QUNS_PRESENTATION_MODE_STATE = 4;

// True while a full-screen Direct3D application runs or presentation mode is
// on: no correction attempt then. A failed query (nothing) never blocks.
bool full_screen_blocks_fixing(std::optional<std::int32_t> notification_state);

// Asks the shell now (SHQueryUserNotificationState; Windows only); false when
// the query fails. Safe on any thread.
bool full_screen_app_running();

} // namespace pellix
