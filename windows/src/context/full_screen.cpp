/*
 * The comparison takes the optional as it is: an empty one equals neither number, so the result is
 * false.
 */
#include "context/full_screen.hpp"

namespace pellix {

bool full_screen_blocks_fixing(std::optional<std::int32_t> notification_state) {
    return notification_state == QUNS_RUNNING_D3D_FULL_SCREEN_STATE ||
           notification_state == QUNS_PRESENTATION_MODE_STATE;
}

} // namespace pellix
