// The device queries behind keyboard detection, on the devices the system
// really lists (under Wine: its HID keyboard and mouse, neither a Zuro).
#include "keyboards/keyboard_detection_win32.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace pellix {
namespace {

TEST(ZuroKeyboardQuery, HandlesThatNameNoDeviceAreNoZuro) {
    EXPECT_FALSE(is_zuro_keyboard(nullptr));
    EXPECT_FALSE(is_zuro_keyboard(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(is_zuro_keyboard(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7777))));
}

TEST(ZuroKeyboardQuery, ListedDevicesAreClassifiedWithoutFault) {
    UINT count = 0;
    ASSERT_EQ(GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)), 0U);
    std::vector<RAWINPUTDEVICELIST> devices(count);
    if (count > 0) {
        const UINT listed =
            GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST));
        ASSERT_NE(listed, static_cast<UINT>(-1));
        devices.resize(listed);
    }
    for (const RAWINPUTDEVICELIST& device : devices) {
        // Wine's and a test machine's devices carry neither the id nor the name.
        EXPECT_FALSE(is_zuro_keyboard(device.hDevice)) << "device type " << device.dwType;
    }
}

} // namespace
} // namespace pellix
