// Lining up raw keyboard input with the keyboard hook's keys (unheard_keys)
// on the thread of the window that takes the raw input: the hook posts each
// key-down it heard to that window, which hands it here with every WM_INPUT.
// Keys that went by unheard end the word in progress (a Missed event).
#pragma once

#include <windows.h>

#include <cstdint>

namespace pellix {

// The window the hook posts HEARD_KEY_MESSAGE to; until it is set, nothing is
// posted.
void set_heard_key_window(HWND window);

// Hook side: posts the key-down it heard.
void post_heard_key(std::uint32_t vk);

// Window side, for HEARD_KEY_MESSAGE and for WM_INPUT (a key-down of the
// user's; our own marked keystrokes and key-ups are passed over).
void on_heard_key(WPARAM vk);
void on_raw_key_input(HRAWINPUT input);

} // namespace pellix
