/*
 * Fetches the notification state from the Windows shell and passes it on as a plain number, or as
 * nothing after a failed call, so the decision itself stays in full_screen_blocks_fixing.
 */
#include "context/full_screen.hpp"

#include <windows.h>

#include <shellapi.h>

namespace pellix {

// A number that differs from the Windows header's stops the build.
static_assert(QUNS_RUNNING_D3D_FULL_SCREEN == QUNS_RUNNING_D3D_FULL_SCREEN_STATE);
static_assert(QUNS_PRESENTATION_MODE == QUNS_PRESENTATION_MODE_STATE);

bool full_screen_app_running() {
    QUERY_USER_NOTIFICATION_STATE state{};
    if (FAILED(SHQueryUserNotificationState(&state))) {
        return full_screen_blocks_fixing(std::nullopt);
    }
    return full_screen_blocks_fixing(static_cast<std::int32_t>(state));
}

} // namespace pellix
