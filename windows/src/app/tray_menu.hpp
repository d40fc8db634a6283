// What the tray shows and does, decided without Win32: the tooltip, the lines
// of the tray menu, the command each menu id stands for and how the tray
// window answers each message.
#pragma once

#include "state/settings_file.hpp"
#include "state/tray_state.hpp"
#include "window/settings_layout.hpp"
#include "window/ui_command.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

// The callback message of the tray icon and the show-settings request of a
// second instance (WM_APP + 1, WM_APP + 2).
inline constexpr std::uint32_t TRAY_CALLBACK_MESSAGE = 0x8001;
inline constexpr std::uint32_t SHOW_SETTINGS_MESSAGE = 0x8002;

// The tip field of the icon record holds 128 UTF-16 units, the last one a NUL.
inline constexpr std::size_t TRAY_TIP_UNITS = 127;

// The pause shortcut, registered with the tray window (RegisterHotKey): the
// hot-key id and the shortcut as the menu names it.
inline constexpr int PAUSE_HOTKEY_ID = 1;
inline constexpr std::string_view PAUSE_SHORTCUT_TEXT = "Ctrl+Alt+Shift+P";

// The tray window's timer that looks for full-screen applications.
inline constexpr std::uint64_t FULL_SCREEN_TIMER_ID = 1;
inline constexpr unsigned FULL_SCREEN_TIMER_PERIOD_MS = 2000;

// The tray window's timer that looks at the window in front until the
// system's foreground events have been seen to arrive (Wine sends none).
inline constexpr std::uint64_t FOREGROUND_TIMER_ID = 2;
inline constexpr unsigned FOREGROUND_TIMER_PERIOD_MS = 200;

// "Pellix: paused", "Pellix: waiting while a full-screen app runs" or
// "Pellix: fixing typos for the <keyboard name>".
std::string tray_tooltip_text(const TrayState& state);

// The theme the tray icon stands in: not a high-contrast one, or one whose
// text is light (on a dark ground) or dark (on a light one).
enum class TrayContrast : std::uint8_t { Off, LightText, DarkText };

// From SPI_GETHIGHCONTRAST and the theme's window text colour: the text is
// light when it stands out more from black than from white.
TrayContrast tray_contrast(bool high_contrast, Rgb window_text);

// The resource id of the tray icon: the program's own, or while paused the
// grey one with a pause sign; paused in a high-contrast theme, a black cap
// with a white outline and sign where the theme's text is light, the other
// way round where it is dark.
int tray_icon_resource(const TrayState& state, TrayContrast contrast);

// `text` cut to at most TRAY_TIP_UNITS UTF-16 units.
std::u16string tray_tip_units(std::string_view text);

// Command ids of the menu items; 0 is also what a dismissed menu returns.
enum class TrayCommand : std::uint32_t {
    None = 0,
    DetectKeyboard = 1,
    StandardKeyboard = 2,
    ZuroKeyboard = 3,
    Pause = 4,
    StartWithWindows = 5,
    Quit = 6,
    ProductPage = 7,
    KeyboardMakerPage = 8,
    WordsWindow = 9,
    LeaveAppAlone = 10,
    AmericanSpelling = 11,
    BritishSpelling = 12,
    BritishOxfordSpelling = 13,
    CanadianSpelling = 14,
};

struct TrayMenuItem {
    bool separator = false;
    std::string text; // UTF-8; empty for a separator
    TrayCommand command = TrayCommand::None;
    bool grayed = false;
    bool checked = false;
};

// The application the menu was opened over: its image name (empty when there
// is none, or it is Pellix) and whether the user's list has it.
struct MenuApp {
    std::string name;
    bool listed = false;
};

// Whether a window that came to the front is one the menu's "Don't fix typos
// in" may name: not one of Pellix's own, and not the shell's taskbar,
// notification area or its overflow, nor a menu, which come to the front when
// the user clicks the tray icon (Wine's notification area among them).
bool may_name_window_in_front(std::string_view window_class, bool pellix_window);

// The twenty-two items in menu order, from a copy of the tray state, the fix
// count, whether the start-with-Windows value exists and the app in front.
std::vector<TrayMenuItem> tray_menu_items(const TrayState& state, std::uint64_t count,
                                          bool start_with_windows, const MenuApp& app = {});

// The command a menu id stands for, from the menu's table; ids of no item
// (0 for a dismissed menu) stand for None.
UiCommand tray_menu_command(std::uint32_t id);

enum class TrayMessageAction : std::uint8_t {
    Default,            // DefWindowProcW (WM_CLOSE among these)
    PostQuit,           // WM_DESTROY: PostQuitMessage(0), result 0
    RawInput,           // on_raw_keyboard_input and on_raw_key_input, then DefWindowProcW
    HeardKey,           // HEARD_KEY_MESSAGE: on_heard_key, result 0
    DetectKeyboards,    // run_keyboard_detection, result TRUE
    IgnoreDeviceChange, // result TRUE
    ShowSettingsWindow, // result 0
    OpenMenu,           // result 0
    IgnoreTrayCallback, // result 0
    AddIconAgain,       // update_tray_icon(add), result 0
    ShowIconAgain,      // the system's colours or high contrast changed: update_tray_icon(modify),
                        // then DefWindowProcW
    CarryOutCommand,    // a UiCommand posted by the settings window, result 0
    PauseShortcut,      // WM_HOTKEY of the pause shortcut: pause or resume, result 0
    LookForFullScreen,  // WM_TIMER of the full-screen timer, result 0
    LookAtForeground,   // WM_TIMER of the foreground timer, result 0
};

// The tray window procedure's table. `taskbar_created` is the registered
// "TaskbarCreated" message (0 when it could not be registered); it is looked
// at only after the fixed messages.
TrayMessageAction tray_message_action(std::uint32_t message, std::uint64_t wparam,
                                      std::int64_t lparam, std::uint32_t taskbar_created);

} // namespace pellix
