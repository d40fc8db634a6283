// What the "Your words and apps" window looks like, as data: its client size,
// the child controls in creation (and tab) order, the recent-fix columns and
// what each command id does. It shares the settings window's units, fonts,
// colours and styles; the Win32 side only carries these out.
#pragma once

#include "window/settings_layout.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pellix {

inline constexpr int WORDS_CLIENT_WIDTH = 580;
inline constexpr int WORDS_CLIENT_HEIGHT = 640;
inline constexpr unsigned WORDS_TIMER_ID = 1;
inline constexpr unsigned WORDS_TIMER_PERIOD_MS = 1000;

inline constexpr int ID_WORDS_FILTER = 202;
inline constexpr int ID_WORDS_LIST = 203;
inline constexpr int ID_WORDS_REMOVE = 204;
inline constexpr int ID_WORDS_IMPORT = 205;
inline constexpr int ID_WORDS_EXPORT = 206;
inline constexpr int ID_WORDS_NEW = 207;
inline constexpr int ID_WORDS_ADD = 208;
inline constexpr int ID_WORDS_MESSAGE = 209;
inline constexpr int ID_APPS_LIST = 211;
inline constexpr int ID_APPS_REMOVE = 212;
inline constexpr int ID_RECENT_LIST = 214;
inline constexpr int ID_RECENT_NEVER = 215;
inline constexpr int ID_WORDS_CLOSE = 216;
inline constexpr int ID_RECENT_MESSAGE = 217;
inline constexpr int ID_RECENT_HEADER = 218;
// The apps section's line: the hint how to add an app, or the message of
// what Remove app did.
inline constexpr int ID_APPS_MESSAGE = 219;
// Each no-break space ends its literal: a hex escape takes every hex digit after it.
inline constexpr std::wstring_view APPS_HINT = L"Add the app in front with \x201C"
                                               L"Don't\x00A0"
                                               L"fix\x00A0"
                                               L"typos\x00A0"
                                               L"in\x201D in the tray menu.";

// Styles of the edit boxes and list views (the platform's values).
inline constexpr std::uint32_t STYLE_EDIT_SCROLL = 0x0080;    // ES_AUTOHSCROLL
inline constexpr std::uint32_t STYLE_LIST_REPORT = 0x0001;    // LVS_REPORT
inline constexpr std::uint32_t STYLE_LIST_SINGLE = 0x0004;    // LVS_SINGLESEL
inline constexpr std::uint32_t STYLE_LIST_KEEP_SEL = 0x0008;  // LVS_SHOWSELALWAYS
inline constexpr std::uint32_t STYLE_LIST_VIRTUAL = 0x1000;   // LVS_OWNERDATA
inline constexpr std::uint32_t STYLE_LIST_NO_HEADER = 0x4000; // LVS_NOCOLUMNHEADER

inline constexpr std::size_t WORDS_CONTROL_COUNT = 19;

// The child controls in creation order, which is also the tab order.
std::span<const ControlSpec, WORDS_CONTROL_COUNT> words_controls();

// The columns of the recent fixes: title and width in units.
struct ColumnSpec {
    std::wstring_view title;
    int width;
};
std::span<const ColumnSpec, 4> recent_fix_columns();

enum class WordsAction : std::uint8_t {
    None,
    AddWord,
    RemoveWords,
    Import,
    Export,
    RemoveApp,
    NeverFixAgain,
    Close,
};

// What a WM_COMMAND from the control id does (buttons only; Enter adds the
// typed word when the box has the focus, which the caller knows).
WordsAction words_action(int control_id, bool new_word_box_focused);

// What the Delete key does in a list: Remove in the words and apps lists.
WordsAction words_list_delete_action(int list_id);

// Where the recent fixes' header and list stand: right below the Add row,
// or below the words section's message while one shows there. The table
// holds them where they stand below a message.
struct RecentSection {
    UnitRect header, list;
};
RecentSection recent_section(bool words_message_shown);

// The control that says what an action did: the message line of the section
// the action belongs to (the words, the apps or the recent fixes).
int message_control(WordsAction action);

} // namespace pellix
