// The raw-input and HID calls behind keyboard detection; the rules are in
// keyboards/keyboard_detection.
#include "keyboards/keyboard_detection_win32.hpp"

#include "base/win32_resource.hpp"

extern "C" {
#include <hidsdi.h>
}

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pellix {

namespace {

// These sizes hold where handles take 8 bytes: 8 + 4 plus 4 of padding, and 4 + 4 + 8 + 8. A
// 32-bit build stops here.
static_assert(sizeof(RAWINPUTDEVICELIST) == 16);
static_assert(sizeof(RAWINPUTHEADER) == 24);

constexpr std::size_t PRODUCT_BUFFER_UNITS = 128; // 256 bytes

// Emptied by the full scan and filled by the input path; it has no lock, so both must stay on that
// thread.
DeviceLayoutCache device_layout_cache; // UI thread only

std::uint64_t handle_value(HANDLE handle) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

HANDLE device_handle(std::uint64_t value) {
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
}

std::optional<std::u16string> device_interface_path(HANDLE device) {
    UINT length = 0;
    // Without a buffer the call returns 0 on success and stores the needed length, which for a
    // device name counts characters, not bytes.
    if (GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, nullptr, &length) != 0) {
        return std::nullopt;
    }
    // The extra zeroed unit keeps the text terminated, which wcslen below relies on to find its
    // end.
    std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
    UINT capacity = length + 1;
    const UINT fetched = GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, path.data(), &capacity);
    if (fetched == static_cast<UINT>(-1)) {
        return std::nullopt;
    }
    return std::u16string(path.c_str(), path.c_str() + std::wcslen(path.c_str()));
}

std::optional<std::u16string> hid_product_string(const std::u16string& path) {
    // wchar_t is 16 bits wide on Windows, so copying unit by unit loses nothing.
    const std::wstring wide_path(path.begin(), path.end());
    // Zero access rights are enough to query the device, and they let the open succeed for
    // keyboards the system itself holds for reading.
    const unique_file device(CreateFileW(wide_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    if (!device) {
        return std::nullopt;
    }
    wchar_t buffer[PRODUCT_BUFFER_UNITS] = {};
    if (!HidD_GetProductString(device.get(), buffer, sizeof(buffer))) {
        return std::nullopt;
    }
    // The whole buffer: a name is found wherever it sits in it.
    return std::u16string(buffer, buffer + PRODUCT_BUFFER_UNITS);
}

std::optional<std::vector<RawDevice>> list_raw_devices() {
    UINT count = 0;
    if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0) {
        return std::nullopt;
    }
    std::vector<RAWINPUTDEVICELIST> entries(count);
    if (count > 0) {
        // Returns the number of entries written, or all ones on failure, for instance when a
        // device was plugged in after the count and the array is now too small.
        const UINT listed =
            GetRawInputDeviceList(entries.data(), &count, sizeof(RAWINPUTDEVICELIST));
        if (listed == static_cast<UINT>(-1)) {
            return std::nullopt;
        }
        // Fewer devices may be listed than were counted; the unused zeroed entries are cut off.
        entries.resize(listed);
    }
    std::vector<RawDevice> devices;
    devices.reserve(entries.size());
    for (const RAWINPUTDEVICELIST& entry : entries) {
        devices.push_back(RawDevice{handle_value(entry.hDevice), entry.dwType == RIM_TYPEKEYBOARD});
    }
    return devices;
}

} // namespace

// A device whose path cannot be read counts as not Zuro, and on the input path that answer is
// cached as Standard until the next full scan.
bool is_zuro_keyboard(HANDLE device) {
    const std::optional<std::u16string> path = device_interface_path(device);
    if (!path) {
        return false;
    }
    // The lambda borrows the local path, which works because it is called, if at all, before
    // is_zuro_identity returns.
    return is_zuro_identity(*path, [&path] { return hid_product_string(*path); });
}

// Joins the real device queries to the caller's three callbacks, so the rules run unchanged on
// actual hardware.
DetectionSeam desktop_detection_seam(std::function<void(LayoutId)> use_layout,
                                     std::function<void(const KeyEvent&)> send,
                                     std::function<void()> show_state) {
    return DetectionSeam{
        .list_devices = list_raw_devices,
        .is_zuro_keyboard =
            [](std::uint64_t device) { return is_zuro_keyboard(device_handle(device)); },
        .use_layout = std::move(use_layout),
        .send = std::move(send),
        .show_state = std::move(show_state),
    };
}

void run_keyboard_detection(const KeyboardSettings& settings, const DetectionSeam& seam) {
    detect_keyboards(settings, device_layout_cache, seam);
}

void on_raw_keyboard_input(const KeyboardSettings& settings, HRAWINPUT input,
                           const DetectionSeam& seam) {
    RAWINPUTHEADER header{};
    UINT size = sizeof(header);
    // Only the header is fetched, since it names the device and the keystroke itself plays no part
    // in detection. If it cannot be read, the layout stays as it is.
    if (GetRawInputData(input, RID_HEADER, &header, &size, sizeof(RAWINPUTHEADER)) ==
        static_cast<UINT>(-1)) {
        return;
    }
    on_keyboard_input(settings, device_layout_cache, handle_value(header.hDevice), seam);
}

} // namespace pellix
