// The tray window procedure, the notification-area icon and the tray menu,
// and the one place that carries out the commands of the menu and of the
// settings window. What to show is decided in main/tray_menu, what a command
// does in main/command_action; this file carries it out.
#include "app/tray_win32.hpp"

#include "app/command_action.hpp"
#include "app/foreground_watch_win32.hpp"
#include "app/tray_menu.hpp"
#include "base/data_folder.hpp"
#include "base/wide_text.hpp"
#include "base/win32_resource.hpp"
#include "context/focus_query_win32.hpp"
#include "context/full_screen.hpp"
#include "input/event_sender.hpp"
#include "input/input_hooks_win32.hpp"
#include "input/unheard_keys_win32.hpp"
#include "keyboards/keyboard_detection_win32.hpp"
#include "state/fix_count.hpp"
#include "state/followed_board.hpp"
#include "state/run_value_win32.hpp"
#include "state/tray_state.hpp"
#include "state/user_apps.hpp"
#include "window/about_window_win32.hpp"
#include "window/resource_ids.hpp"
#include "window/settings_window_win32.hpp"
#include "window/web_pages.hpp"
#include "window/window_look_win32.hpp"
#include "window/words_window_win32.hpp"

#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace pellix {

namespace {

static_assert(sizeof(NOTIFYICONDATAW) == 976, "the full-size notify-icon record");

constexpr UINT TRAY_ICON_ID = 1;

bool icon_added = false; // UI thread only

HWND tray_window() {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(tray_state.tray_window));
}

// The registered "TaskbarCreated" number, asked for once.
UINT taskbar_created_message() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

HICON tray_icon() {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    if (module == nullptr) {
        return nullptr;
    }
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const TrayContrast contrast =
        tray_contrast(high_contrast_on(), Rgb{GetRValue(text), GetGValue(text), GetBValue(text)});
    // A shared image belongs to the system: it is never destroyed here.
    return static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(tray_icon_resource(tray_state, contrast)), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}

void open_web_page(WebPage page) {
    const wchar_t* address =
        page == WebPage::KeyboardMaker ? KEYBOARD_MAKER_WEB_PAGE : PRODUCT_WEB_PAGE;
    ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

// What the settings window shows, read afresh on each of its refreshes.
SettingsView settings_view() {
    return {tray_state.paused,          tray_state.current_layout,    tray_state.board,
            tray_state.keyboard_choice, start_with_windows_enabled(), tray_state.spelling,
            tray_state.languages};
}

// The icon and the settings window follow the state; once per change.
void show_state() {
    update_tray_icon(TrayIconAction::Modify);
    refresh_settings_window();
}

const DetectionSeam& detection_seam() {
    static const DetectionSeam seam =
        desktop_detection_seam([](LayoutId layout) { tray_state.current_layout = layout; },
                               [](const KeyEvent& event) { send_event(event); }, show_state);
    return seam;
}

// What keyboard detection reads of the tray's record.
KeyboardSettings keyboard_settings() {
    return {tray_state.keyboard_choice, tray_state.paused, tray_state.current_layout};
}

// Stores the values and saves them; a new spelling or set of languages goes
// to the worker, then keyboard detection runs, which tells the worker the rest
// and shows the state.
void apply_settings_change(const UiAction& action) {
    tray_state.paused = action.paused;
    tray_state.keyboard_choice = action.keyboard_choice;
    if (tray_state.spelling != action.spelling) {
        tray_state.spelling = action.spelling;
        send_event(spelling_event(action.spelling));
    }
    if (tray_state.languages != action.languages) {
        tray_state.languages = action.languages;
        send_request(languages_request(action.languages));
    }
    save_settings({action.keyboard_choice, action.paused, action.spelling, action.languages});
    redetect_keyboards();
}

// Destroys the settings and words windows if there are any, then the tray window, whose
// WM_DESTROY ends the message loop.
void quit_program() {
    close_settings_window();
    close_words_window();
    close_about_window();
    DestroyWindow(tray_window());
}

void carry_out(const UiAction& action) {
    switch (action.kind) {
    case UiActionKind::ChangeSettings:
        apply_settings_change(action);
        break;
    case UiActionKind::ToggleStartWithWindows:
        // The registry at this moment decides, not what the menu or the box showed.
        set_start_with_windows(!start_with_windows_enabled());
        refresh_settings_window();
        break;
    case UiActionKind::OpenPage:
        open_web_page(action.page);
        break;
    case UiActionKind::Quit:
        quit_program();
        break;
    case UiActionKind::CloseWindow:
        close_settings_window();
        break;
    case UiActionKind::OpenWordsWindow:
        show_words_window();
        break;
    case UiActionKind::OpenAbout:
        show_about_window();
        break;
    case UiActionKind::ToggleUserApp: {
        const bool changed = is_user_app(user_apps, action.app)
                                 ? remove_user_app(user_apps, user_apps_path(), action.app)
                                 : add_user_app(user_apps, user_apps_path(), action.app);
        if (changed) {
            send_request(user_apps_request(user_apps));
            refresh_words_window();
        }
        break;
    }
    case UiActionKind::Nothing:
        break;
    }
}

// The application the menu names, by image name; none when there is no such
// window or it is Pellix's own.
MenuApp app_for_menu() {
    DWORD process = 0;
    if (const HWND window = window_for_menu(); window != nullptr) {
        GetWindowThreadProcessId(window, &process);
    }
    if (process == 0 || process == GetCurrentProcessId()) {
        return {};
    }
    MenuApp app;
    app.name = process_image_name(process);
    app.listed = is_user_app(user_apps, app.name);
    return app;
}

// A full-screen game or presentation is looked for every few seconds; the
// worker asks for itself before each fix, this is only for the tooltip.
void look_for_full_screen() {
    const bool now = full_screen_app_running();
    if (now != tray_state.full_screen) {
        tray_state.full_screen = now;
        update_tray_icon(TrayIconAction::Modify);
    }
}

// The board the worker follows, looked at with the full-screen apps: the
// tooltip and the settings window name it.
void look_at_followed_board() {
    std::string board = followed_board_name(followed_board);
    if (board != tray_state.board) {
        tray_state.board = std::move(board);
        show_state();
    }
}

void open_tray_menu(HWND window) {
    // Menu tracking dispatches messages to this window procedure again, so the
    // menu and its command work from a copy taken now.
    const TrayState copy = tray_state;
    const MenuApp app = app_for_menu(); // before the menu takes the foreground
    unique_hmenu menu(CreatePopupMenu());
    if (!menu) {
        return;
    }
    for (const TrayMenuItem& item : tray_menu_items(copy, fix_count.load(std::memory_order_relaxed),
                                                    start_with_windows_enabled(), app)) {
        if (item.separator) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        flags |= item.grayed ? MF_GRAYED : 0;
        flags |= item.checked ? MF_CHECKED : 0;
        AppendMenuW(menu.get(), flags, static_cast<UINT_PTR>(item.command),
                    wide_text(item.text).c_str());
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    SetForegroundWindow(window);
    const BOOL command = TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD, cursor.x,
                                        cursor.y, 0, window, nullptr);
    menu.reset(); // destroyed as soon as tracking returns, before the command runs
    carry_out(
        command_action(tray_menu_command(static_cast<std::uint32_t>(command)), copy, app.name));
}

LRESULT CALLBACK tray_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (tray_message_action(message, wparam, lparam, taskbar_created_message())) {
    case TrayMessageAction::PostQuit:
        PostQuitMessage(0);
        return 0;
    case TrayMessageAction::RawInput:
        note_raw_keyboard_input(static_cast<std::uint32_t>(GetMessageTime()));
        on_raw_keyboard_input(keyboard_settings(), reinterpret_cast<HRAWINPUT>(lparam),
                              detection_seam());
        on_raw_key_input(reinterpret_cast<HRAWINPUT>(lparam));
        return DefWindowProcW(window, message, wparam, lparam);
    case TrayMessageAction::HeardKey:
        on_heard_key(wparam);
        return 0;
    case TrayMessageAction::DetectKeyboards:
        redetect_keyboards();
        return TRUE;
    case TrayMessageAction::IgnoreDeviceChange:
        return TRUE;
    case TrayMessageAction::ShowSettingsWindow:
        open_settings_window();
        return 0;
    case TrayMessageAction::CarryOutCommand:
        // The settings window's command, decided from the state as it stands now.
        carry_out(command_action(ui_command_from_parameter(wparam), tray_state));
        return 0;
    case TrayMessageAction::OpenMenu:
        open_tray_menu(window);
        return 0;
    case TrayMessageAction::IgnoreTrayCallback:
        return 0;
    case TrayMessageAction::AddIconAgain:
        update_tray_icon(TrayIconAction::Add);
        return 0;
    case TrayMessageAction::ShowIconAgain:
        update_tray_icon(TrayIconAction::Modify);
        return DefWindowProcW(window, message, wparam, lparam);
    case TrayMessageAction::PauseShortcut:
        carry_out(command_action(plain_command(UiCommandKind::TogglePause), tray_state));
        return 0;
    case TrayMessageAction::LookForFullScreen:
        look_for_full_screen();
        look_at_followed_board();
        return 0;
    case TrayMessageAction::LookAtForeground:
        look_at_foreground();
        return 0;
    case TrayMessageAction::Default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

HWND create_tray_window(HINSTANCE module) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = tray_window_proc;
    window_class.hInstance = module;
    window_class.lpszClassName = TRAY_WINDOW_CLASS;
    RegisterClassExW(&window_class);
    // A top-level window, not a message-only one: it has to receive the
    // "TaskbarCreated" and device-change broadcasts.
    HWND window = CreateWindowExW(0, TRAY_WINDOW_CLASS, TRAY_WINDOW_TITLE, 0, 0, 0, 0, 0, nullptr,
                                  nullptr, module, nullptr);
    if (window != nullptr) {
        // Another program may hold the shortcut: then the menu names none.
        tray_state.pause_shortcut =
            RegisterHotKey(window, PAUSE_HOTKEY_ID,
                           MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_NOREPEAT, 'P') != FALSE;
        SetTimer(window, FULL_SCREEN_TIMER_ID, FULL_SCREEN_TIMER_PERIOD_MS, nullptr);
    }
    return window;
}

void update_tray_icon(TrayIconAction action) {
    if (action == TrayIconAction::Modify && !icon_added) {
        return;
    }
    icon_added = action != TrayIconAction::Delete;
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof(record);
    record.hWnd = tray_window();
    record.uID = TRAY_ICON_ID;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = TRAY_CALLBACK_MESSAGE;
    record.hIcon = tray_icon();
    const std::u16string tip = tray_tip_units(tray_tooltip_text(tray_state));
    static_assert(sizeof(record.szTip) / sizeof(record.szTip[0]) == TRAY_TIP_UNITS + 1);
    std::copy(tip.begin(), tip.end(), record.szTip); // the zeroed record keeps the NUL
    Shell_NotifyIconW(static_cast<DWORD>(action), &record);
}

void show_tray_notification(std::string_view title, std::string_view text) {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof(record);
    record.hWnd = tray_window();
    record.uID = TRAY_ICON_ID;
    record.uFlags = NIF_INFO;
    record.dwInfoFlags = NIIF_INFO;
    // Each cut to its field, whose zeroed last unit stays the NUL.
    const std::wstring title_units = wide_text(title);
    std::copy_n(title_units.begin(),
                std::min(title_units.size(), std::size(record.szInfoTitle) - 1),
                record.szInfoTitle);
    const std::wstring units = wide_text(text);
    std::copy_n(units.begin(), std::min(units.size(), std::size(record.szInfo) - 1), record.szInfo);
    Shell_NotifyIconW(NIM_MODIFY, &record);
}

void redetect_keyboards() {
    run_keyboard_detection(keyboard_settings(), detection_seam());
}

void open_settings_window() {
    show_settings_window(SettingsWindowOwner{tray_window(), settings_view});
}

} // namespace pellix
