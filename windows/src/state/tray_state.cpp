#include "state/tray_state.hpp"

namespace pellix {

TrayState tray_state;

} // namespace pellix
