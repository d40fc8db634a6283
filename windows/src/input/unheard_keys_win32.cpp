/*
 * Joins two streams of key-downs and sends a missed event when lining them up shows that a key
 * went by unheard. A hook key travels from post_heard_key through a window message to
 * on_heard_key, while a raw key goes straight to on_raw_key_input. Both end in the same queues,
 * stamped by the same clock so that their ages compare.
 */
#include "input/unheard_keys_win32.hpp"

#include "input/event_sender.hpp"
#include "input/key_event.hpp"
#include "input/unheard_keys.hpp"

#include <atomic>

namespace pellix {

namespace {

std::atomic<HWND> heard_key_window{nullptr};
UnheardKeys unheard_keys; // the raw-input window's thread only

void tell_worker(bool unheard) {
    if (unheard) {
        send_event(missed_event());
    }
}

} // namespace

void set_heard_key_window(HWND window) {
    heard_key_window.store(window);
}

void post_heard_key(std::uint32_t vk) {
    if (const HWND window = heard_key_window.load(); window != nullptr) {
        PostMessageW(window, HEARD_KEY_MESSAGE, vk, 0);
    }
}

void on_heard_key(WPARAM vk) {
    tell_worker(hook_heard_key(unheard_keys, static_cast<std::uint32_t>(vk), GetTickCount64()));
}

void on_raw_key_input(HRAWINPUT input) {
    RAWINPUT data{};
    UINT size = sizeof(data);
    // One RAWINPUT holds any keyboard record; a device report too large for it makes the call
    // return -1.
    if (GetRawInputData(input, RID_INPUT, &data, &size, sizeof(RAWINPUTHEADER)) ==
            static_cast<UINT>(-1) ||
        data.header.dwType != RIM_TYPEKEYBOARD) {
        return;
    }
    // Raw input keeps only the low 32 bits of a keystroke's extra information.
    const RAWKEYBOARD& key = data.data.keyboard;
    constexpr auto OWN_MARKER = static_cast<ULONG>(SELF_INPUT_MARKER & 0xFFFFFFFFU);
    if ((key.Message != WM_KEYDOWN && key.Message != WM_SYSKEYDOWN) ||
        key.ExtraInformation == OWN_MARKER) {
        return;
    }
    tell_worker(raw_key_down(unheard_keys, key.VKey, GetTickCount64()));
}

} // namespace pellix
