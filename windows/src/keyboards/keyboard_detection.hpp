// Which layout the worker uses: the full scan of attached keyboards and the
// per-keystroke check of the keyboard that typed, decided over a seam so the
// rules run without devices. Everything here belongs to the UI thread.
#pragma once

#include "input/key_event.hpp"
#include "pellix/engine.hpp"
#include "state/settings_file.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pellix {

// Looked for, case-insensitively, in a device's interface path and in its HID
// product string.
inline constexpr std::string_view ZURO_HARDWARE_ID = "vid_5a52&pid_5a53";
inline constexpr std::string_view ZURO_PRODUCT_NAME = "zuro";

// True when the interface path holds the hardware id, or else when the product
// string holds the name. `read_product` (opening the device) is called only
// when the path does not decide; nothing from it means not a Zuro keyboard.
bool is_zuro_identity(std::u16string_view device_path,
                      const std::function<std::optional<std::u16string>()>& read_product);

// Raw-input device handle (pointer-sized) → the layout found for that device.
using DeviceLayoutCache = std::unordered_map<std::uint64_t, LayoutId>;

struct RawDevice {
    std::uint64_t handle = 0;
    bool keyboard = false; // RIM_TYPEKEYBOARD; mice and other HID devices are skipped
};

// What detection reads of the program's state: a copy, taken by the caller
// from wherever it keeps them.
struct KeyboardSettings {
    KeyboardChoice choice = KeyboardChoice::Auto;
    bool paused = false;
    LayoutId current_layout = LayoutId::Standard;
};

// The devices come from the platform; where the layout decided is kept,
// where the events go and how the new state is shown (the tray icon, the
// settings window) the caller decides.
struct DetectionSeam {
    // All raw-input devices in list order; nothing when listing fails.
    std::function<std::optional<std::vector<RawDevice>>()> list_devices;
    std::function<bool(std::uint64_t device)> is_zuro_keyboard;
    // Keeps the layout decided; called before the events are sent.
    std::function<void(LayoutId)> use_layout;
    std::function<void(const KeyEvent&)> send;
    std::function<void()> show_state;
};

// Forgets every cached device, decides the layout from the keyboard choice
// (auto: Zuro when any attached keyboard is one), has it kept, sends a
// Layout then a Pause event, then shows the state.
void detect_keyboards(const KeyboardSettings& settings, DeviceLayoutCache& cache,
                      const DetectionSeam& seam);

// The keyboard `device` produced input. 0 and all ones stand for synthesised
// input (and an unreadable header) and change nothing. Classifies the device
// once, then in auto mode switches to its layout when that differs from the
// current one, sending only a Layout event.
void on_keyboard_input(const KeyboardSettings& settings, DeviceLayoutCache& cache,
                       std::uint64_t device, const DetectionSeam& seam);

} // namespace pellix
