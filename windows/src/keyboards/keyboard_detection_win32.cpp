// File: keyboards/keyboard_detection_win32.cpp
// Placeholder until detection is built.
#include "keyboards/keyboard_detection_win32.hpp"

namespace pellix {

void run_keyboard_detection() {}
void on_raw_keyboard_input(HRAWINPUT) {}

} // namespace pellix
