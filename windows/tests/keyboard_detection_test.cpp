// Tests of keyboard detection over a list of attached devices.
#include "keyboards/keyboard_detection.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pellix {
namespace {

// Runs keyboard detection against an in-memory desktop, so the choice between the Standard and
// Zuro layouts is tested without real devices. FakeDesktop holds the attached devices and the
// settings, and the seam it hands out lets detection query those devices and record its results in
// the same object. A test sets up devices and a choice, runs a full scan with detect_keyboards or
// one keystroke with on_keyboard_input, then checks the layout, the events sent and the cache. The
// cache belongs to the test and must be passed to each call that should share it.
struct Device {
    std::uint64_t handle = 0;
    bool keyboard = true;
    std::u16string path;
    std::optional<std::u16string> product; // nothing: the device cannot be opened
};

// Attached devices, the program's settings with the layout detection had
// kept, and what detection did to the desktop.
struct FakeDesktop {
    std::vector<Device> devices;
    KeyboardChoice choice = KeyboardChoice::Auto;
    bool paused = false;
    LayoutId layout = LayoutId::Standard;
    // Makes list_devices return nothing at all, which differs from an empty list.
    bool listing_fails = false;
    std::map<std::uint64_t, int> opened; // device → times its product string was read
    std::vector<KeyEvent> sent;
    int states_shown = 0; // the tray icon and the settings window brought up to date

    // Returns a snapshot, so a layout stored later through use_layout shows only in a new call.
    // Detection must be given fresh settings on each run, or it would compare against an outdated
    // layout.
    KeyboardSettings settings() const { return {choice, paused, layout}; }

    // The lambdas capture this, so the desktop must outlive the seam and stay where it is while
    // the seam is used.
    DetectionSeam seam() {
        return DetectionSeam{
            .list_devices = [this]() -> std::optional<std::vector<RawDevice>> {
                if (listing_fails) {
                    return std::nullopt;
                }
                std::vector<RawDevice> list;
                for (const Device& d : devices) {
                    // The listing carries just the handle and the kind; path and product are
                    // reached by handle through is_zuro_keyboard.
                    list.push_back({d.handle, d.keyboard});
                }
                return list;
            },
            .is_zuro_keyboard =
                [this](std::uint64_t handle) {
                    for (const Device& d : devices) {
                        if (d.handle == handle) {
                            // The product string is handed over as a callback, so opened counts
                            // only the reads the identity check asks for. A path that already
                            // holds the hardware id adds no entry.
                            return is_zuro_identity(d.path, [this, &d] {
                                ++opened[d.handle];
                                return d.product;
                            });
                        }
                    }
                    return false;
                },
            .use_layout = [this](LayoutId kept) { layout = kept; },
            .send = [this](const KeyEvent& event) { sent.push_back(event); },
            .show_state = [this] { ++states_shown; },
        };
    }
};

// Holds the hardware id that identifies a Zuro, while LAPTOP_PATH holds another one, so a device
// on that path is judged by its product string.
const std::u16string ZURO_PATH = u"\\\\?\\HID#VID_5A52&PID_5A53&MI_00#7&1f2e&0&0000#{884b96c3}";
const std::u16string LAPTOP_PATH = u"\\\\?\\HID#VID_046D&PID_C31C&MI_00#7&2a3b&0&0000#{884b96c3}";

Device zuro_keyboard(std::uint64_t handle) {
    return {handle, true, ZURO_PATH, u"Zuro Split"};
}
Device laptop_keyboard(std::uint64_t handle) {
    return {handle, true, LAPTOP_PATH, u"Laptop Keyboard"};
}

TEST(ZuroIdentity, HardwareIdOrProductName) {
    int reads = 0;
    // Builds a product reader that counts its own calls. The text is copied into the inner lambda
    // because the parameter is gone by the time the reader runs.
    const auto product = [&reads](std::optional<std::u16string> text) {
        return [&reads, text] {
            ++reads;
            return text;
        };
    };
    // Upper-case hardware id: found without opening the device.
    EXPECT_TRUE(is_zuro_identity(ZURO_PATH, product(std::nullopt)));
    // A unit that is no character (a lone surrogate) does not hide the id.
    EXPECT_TRUE(is_zuro_identity(u"HID#\xD800VID_5A52&PID_5A53", product(std::nullopt)));
    EXPECT_EQ(reads, 0);
    // Another hardware id: the product string decides, in any letter case,
    // anywhere in the 128-unit buffer.
    std::u16string buffer(128, u'\0');
    // Overwrites 9 of the 128 units and leaves 119 trailing nulls, so the match must cope with
    // text shorter than its buffer.
    buffer.replace(0, 9, u"My ZuRo 2");
    EXPECT_TRUE(is_zuro_identity(LAPTOP_PATH, product(buffer)));
    EXPECT_FALSE(is_zuro_identity(LAPTOP_PATH, product(u"Laptop Keyboard")));
    EXPECT_FALSE(is_zuro_identity(LAPTOP_PATH, product(std::nullopt))); // cannot be opened
    EXPECT_FALSE(is_zuro_identity(u"vid_5a52&pid_5a5", product(u"")));  // one character short
    EXPECT_EQ(reads, 4);
}

TEST(FullScan, LayoutFromChoiceAndAttachedKeyboards) {
    struct Case {
        const char* name;
        KeyboardChoice choice;
        std::vector<Device> devices;
        bool listing_fails;
        LayoutId expected;
    };
    // Keeps the Zuro path and product, so the keyboard flag alone can rule this device out.
    Device zuro_mouse = zuro_keyboard(9);
    zuro_mouse.keyboard = false;
    const Case cases[] = {
        {"no devices", KeyboardChoice::Auto, {}, false, LayoutId::Standard},
        {"listing fails", KeyboardChoice::Auto, {zuro_keyboard(1)}, true, LayoutId::Standard},
        {"laptop only", KeyboardChoice::Auto, {laptop_keyboard(1)}, false, LayoutId::Standard},
        {"zuro after laptop",
         KeyboardChoice::Auto,
         {laptop_keyboard(1), zuro_keyboard(2)},
         false,
         LayoutId::Zuro},
        {"zuro-named mouse skipped", KeyboardChoice::Auto, {zuro_mouse}, false, LayoutId::Standard},
        {"qwerty with zuro attached",
         KeyboardChoice::Qwerty,
         {zuro_keyboard(1)},
         false,
         LayoutId::Standard},
        {"zuro without one attached",
         KeyboardChoice::Zuro,
         {laptop_keyboard(1)},
         false,
         LayoutId::Zuro},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        desktop.devices = c.devices;
        desktop.listing_fails = c.listing_fails;
        desktop.choice = c.choice;
        // Differs from the default false, so the Pause event checked below must have taken its
        // value from the settings.
        desktop.paused = true;
        // No case attaches handle 77, so this entry can only be a leftover that the scan has to
        // drop.
        DeviceLayoutCache cache{{77, LayoutId::Zuro}};
        detect_keyboards(desktop.settings(), cache, desktop.seam());
        // The desktop starts on Standard, so where Standard is expected the Layout event below is
        // the firmer evidence: it carries the layout the scan chose.
        EXPECT_EQ(desktop.layout, c.expected) << c.name;
        EXPECT_TRUE(cache.empty()) << c.name << ": the scan forgets cached devices";
        // Layout then Pause, on every run, changed or not.
        ASSERT_EQ(desktop.sent.size(), 2U) << c.name;
        EXPECT_EQ(desktop.sent[0].kind, KeyEventKind::Layout) << c.name;
        EXPECT_EQ(desktop.sent[0].layout, c.expected) << c.name;
        EXPECT_EQ(desktop.sent[1].kind, KeyEventKind::Pause) << c.name;
        EXPECT_TRUE(desktop.sent[1].paused) << c.name;
        EXPECT_EQ(desktop.states_shown, 1) << c.name;
    }
}

TEST(FullScan, StopsAtTheFirstZuroKeyboard) {
    FakeDesktop desktop;
    // Both devices have the laptop path, so each needs its product string read to be judged; a
    // scan that went on past the first would leave a count for handle 2.
    desktop.devices = {{1, true, LAPTOP_PATH, u"Zuro"}, {2, true, LAPTOP_PATH, u"Other"}};
    desktop.choice = KeyboardChoice::Auto;
    DeviceLayoutCache cache;
    detect_keyboards(desktop.settings(), cache, desktop.seam());
    EXPECT_EQ(desktop.layout, LayoutId::Zuro);
    EXPECT_EQ(desktop.opened[1], 1);
    // Uses contains because opened[2] would itself insert an entry with the value 0.
    EXPECT_FALSE(desktop.opened.contains(2));
}

TEST(RawInput, AutoFollowsTheKeyboardThatTyped) {
    FakeDesktop desktop;
    desktop.devices = {laptop_keyboard(0x10), zuro_keyboard(0x20)};
    desktop.choice = KeyboardChoice::Auto;
    DeviceLayoutCache cache;
    detect_keyboards(desktop.settings(), cache, desktop.seam());
    ASSERT_EQ(desktop.layout, LayoutId::Zuro);
    // Drops the scan's Layout and Pause events, so the counts below come from typing alone.
    desktop.sent.clear();
    desktop.states_shown = 0;

    const auto type_on = [&](std::uint64_t device, int keys) {
        for (int i = 0; i < keys; ++i) {
            // Settings are taken again for each key: the first key stores the new layout, and the
            // following ones see it and send nothing.
            on_keyboard_input(desktop.settings(), cache, device, desktop.seam());
        }
    };
    type_on(0x10, 3); // the laptop keyboard
    // Three keys give one event: the first switches Zuro to Standard, and unlike a scan it sends
    // no Pause.
    ASSERT_EQ(desktop.sent.size(), 1U);
    EXPECT_EQ(desktop.sent[0].kind, KeyEventKind::Layout);
    EXPECT_EQ(desktop.sent[0].layout, LayoutId::Standard);
    EXPECT_EQ(desktop.layout, LayoutId::Standard);
    EXPECT_EQ(desktop.states_shown, 1);

    type_on(0x20, 3); // back on the Zuro keyboard
    ASSERT_EQ(desktop.sent.size(), 2U);
    EXPECT_EQ(desktop.sent[1].layout, LayoutId::Zuro);
    EXPECT_EQ(desktop.layout, LayoutId::Zuro);
    EXPECT_EQ(desktop.states_shown, 2); // once per switch

    // Each device was classified once however much it typed (the scan asked
    // the laptop keyboard too, before the cache).
    EXPECT_EQ(cache.size(), 2U);
    EXPECT_EQ(desktop.opened[0x10], 2);
}

TEST(RawInput, FixedChoiceFillsCacheButSendsNothing) {
    FakeDesktop desktop;
    desktop.devices = {zuro_keyboard(0x20)};
    desktop.choice = KeyboardChoice::Qwerty;
    DeviceLayoutCache cache;
    on_keyboard_input(desktop.settings(), cache, 0x20, desktop.seam());
    EXPECT_EQ(desktop.layout, LayoutId::Standard);
    EXPECT_TRUE(desktop.sent.empty());
    EXPECT_EQ(desktop.states_shown, 0);
    ASSERT_TRUE(cache.contains(0x20));
    // The cache records what the device is, not the layout in use, which stays Standard under the
    // Qwerty choice.
    EXPECT_EQ(cache.at(0x20), LayoutId::Zuro);
}

TEST(RawInput, SynthesisedInputIsIgnored) {
    FakeDesktop desktop;
    // Both special handles, zero and all bits set, are listed as Zuro keyboards, so a lookup would
    // succeed; the empty cache shows they are turned away before being classified.
    desktop.devices = {zuro_keyboard(0), zuro_keyboard(~std::uint64_t{0})};
    desktop.choice = KeyboardChoice::Auto;
    DeviceLayoutCache cache;
    on_keyboard_input(desktop.settings(), cache, 0, desktop.seam());
    on_keyboard_input(desktop.settings(), cache, ~std::uint64_t{0}, desktop.seam());
    EXPECT_EQ(desktop.layout, LayoutId::Standard);
    EXPECT_TRUE(desktop.sent.empty());
    EXPECT_TRUE(cache.empty());
    EXPECT_TRUE(desktop.opened.empty());
}

TEST(RawInput, UnpluggedZuroFallsBackAtTheNextScan) {
    FakeDesktop desktop;
    desktop.devices = {laptop_keyboard(0x10), zuro_keyboard(0x20)};
    desktop.choice = KeyboardChoice::Auto;
    DeviceLayoutCache cache;
    detect_keyboards(desktop.settings(), cache, desktop.seam());
    // Caches handle 0x20 as Zuro, giving the next scan an outdated entry to overcome.
    on_keyboard_input(desktop.settings(), cache, 0x20, desktop.seam());
    ASSERT_EQ(desktop.layout, LayoutId::Zuro);

    // Unplugs the Zuro, which is last in the list.
    desktop.devices.pop_back();
    detect_keyboards(desktop.settings(), cache, desktop.seam());
    EXPECT_EQ(desktop.layout, LayoutId::Standard);
    EXPECT_EQ(desktop.sent.back().kind, KeyEventKind::Pause);
    // A scan sends Layout and then Pause, so its Layout event is the last but one.
    EXPECT_EQ(desktop.sent[desktop.sent.size() - 2].layout, LayoutId::Standard);
}

} // namespace
} // namespace pellix
