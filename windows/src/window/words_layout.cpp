/*
 * Holds the words window as constant tables and answers questions about them without calling
 * Win32. The control table gives class, text, style, place and font of each child, and the lookups
 * below turn a command id or a list id into a WordsAction, and an action into the control that
 * shows its message. recent_section takes its base positions from the same table, so moving the
 * recent fixes there moves them in both states. Nothing here changes at run time, so the functions
 * can be called in any order.
 */
#include "window/words_layout.hpp"

namespace pellix {

namespace {

constexpr std::uint32_t TAB = STYLE_TAB_STOP;
constexpr std::uint32_t GROUP_TAB = STYLE_GROUP | STYLE_TAB_STOP;
// The buttons are painted as the settings window's are.
constexpr std::uint32_t BUTTON = STYLE_OWNER_DRAW | TAB;
// Opens a new group, which the plain BUTTONs after it join: Remove, Import and Export form one
// group, ended by the next control with STYLE_GROUP.
constexpr std::uint32_t FIRST_BUTTON = STYLE_OWNER_DRAW | GROUP_TAB;
constexpr std::uint32_t EDIT = STYLE_BORDER | STYLE_EDIT_SCROLL | GROUP_TAB;
// A virtual list stores no row text: it is told a row count and asks its parent for the text it
// draws. Keeping the selection visible matters because the focus leaves the list when a button
// such as Remove is clicked.
constexpr std::uint32_t VIRTUAL_LIST =
    STYLE_BORDER | STYLE_LIST_REPORT | STYLE_LIST_KEEP_SEL | STYLE_LIST_VIRTUAL | GROUP_TAB;

// Order matters twice: it is the tab order, and callers pair created controls with these rows by
// index. Id 0 marks labels that are not looked up; the other ids must be unique, as rect_of takes
// the first match. A row too many fails to compile, but a missing one leaves an empty spec at the
// end, so WORDS_CONTROL_COUNT has to change with the table. The two columns span 20 to 280 and 300
// to 560 of the 580 units.
constexpr std::array<ControlSpec, WORDS_CONTROL_COUNT> CONTROLS{{
    {0, L"STATIC", L"Your words and apps", 0, {20, 14, 540, 40}, FontRole::Title},
    {0, L"STATIC", L"Words Pellix leaves alone", 0, {20, 64, 260, 20}, FontRole::BodySemibold},
    {ID_WORDS_FILTER, L"EDIT", L"", EDIT, {20, 88, 260, 24}, FontRole::Body},
    {ID_WORDS_LIST,
     L"SysListView32",
     L"",
     VIRTUAL_LIST | STYLE_LIST_NO_HEADER,
     {20, 118, 260, 190},
     FontRole::Body},
    {ID_WORDS_REMOVE,
     L"BUTTON",
     L"Remove",
     FIRST_BUTTON,
     {20, 314, 80, 28},
     FontRole::BodySemibold},
    {ID_WORDS_IMPORT,
     L"BUTTON",
     L"Import\x2026",
     BUTTON,
     {106, 314, 84, 28},
     FontRole::BodySemibold},
    {ID_WORDS_EXPORT,
     L"BUTTON",
     L"Export\x2026",
     BUTTON,
     {196, 314, 84, 28},
     FontRole::BodySemibold},
    {ID_WORDS_NEW, L"EDIT", L"", EDIT, {20, 350, 180, 28}, FontRole::Body},
    {ID_WORDS_ADD, L"BUTTON", L"Add", FIRST_BUTTON, {206, 350, 74, 28}, FontRole::BodySemibold},
    {ID_WORDS_MESSAGE, L"STATIC", L"", 0, {20, 386, 540, 36}, FontRole::Body},
    {0, L"STATIC", L"Apps Pellix leaves alone", 0, {300, 64, 260, 20}, FontRole::BodySemibold},
    {ID_APPS_LIST,
     L"SysListView32",
     L"",
     VIRTUAL_LIST | STYLE_LIST_NO_HEADER | STYLE_LIST_SINGLE,
     {300, 88, 260, 220},
     FontRole::Body},
    {ID_APPS_REMOVE,
     L"BUTTON",
     L"Remove app",
     FIRST_BUTTON,
     {300, 314, 120, 28},
     FontRole::BodySemibold},
    // No-break spaces keep the menu item's name on one line.
    {ID_APPS_MESSAGE, L"STATIC", APPS_HINT, 0, {300, 348, 260, 36}, FontRole::Body},
    {ID_RECENT_HEADER, L"STATIC", L"Recent fixes", 0, {20, 430, 540, 20}, FontRole::BodySemibold},
    {ID_RECENT_LIST,
     L"SysListView32",
     L"",
     VIRTUAL_LIST | STYLE_LIST_SINGLE,
     {20, 454, 540, 136},
     FontRole::Body},
    {ID_RECENT_NEVER,
     L"BUTTON",
     L"Never fix this again",
     FIRST_BUTTON,
     {20, 598, 180, 30},
     FontRole::BodySemibold},
    {ID_RECENT_MESSAGE, L"STATIC", L"", 0, {210, 598, 240, 30}, FontRole::Body},
    {ID_WORDS_CLOSE,
     L"BUTTON",
     L"Close",
     FIRST_BUTTON,
     {460, 598, 100, 30},
     FontRole::BodySemibold},
}};

// The order matches the cells of RecentFixRow. The widths add up to 516 of the list's 540 units,
// and the remaining 24 have to hold the border and a vertical scroll bar if no horizontal one is
// to appear.
constexpr std::array<ColumnSpec, 4> COLUMNS{{
    {L"Typed", 130},
    {L"Fixed to", 130},
    {L"App", 190},
    {L"Time", 66},
}};

} // namespace

std::span<const ControlSpec, WORDS_CONTROL_COUNT> words_controls() {
    return CONTROLS;
}

std::span<const ColumnSpec, 4> recent_fix_columns() {
    return COLUMNS;
}

WordsAction words_action(int control_id, bool new_word_box_focused) {
    switch (control_id) {
    case ID_WORDS_ADD:
        return WordsAction::AddWord;
    case ID_WORDS_REMOVE:
        return WordsAction::RemoveWords;
    case ID_WORDS_IMPORT:
        return WordsAction::Import;
    case ID_WORDS_EXPORT:
        return WordsAction::Export;
    case ID_APPS_REMOVE:
        return WordsAction::RemoveApp;
    case ID_RECENT_NEVER:
        return WordsAction::NeverFixAgain;
    // Dialog keyboard handling sends this id for Enter. Only the new-word box acts on it, so Enter
    // in the filter or a list adds nothing.
    case ID_DIALOG_OK:
        return new_word_box_focused ? WordsAction::AddWord : WordsAction::None;
    case ID_WORDS_CLOSE:
    case ID_DIALOG_CANCEL:
        return WordsAction::Close;
    // Edit boxes and lists land here too, so their notifications cause no action.
    default:
        return WordsAction::None;
    }
}

namespace {

// An id that is not in the table gives an all-zero rectangle, not an error.
UnitRect rect_of(int id) {
    for (const ControlSpec& control : CONTROLS) {
        if (control.id == id) {
            return control.rect;
        }
    }
    return {};
}

} // namespace

// Only the header and the list move. Without a message the header covers part of the message
// line's place (386 to 422), so the caller has to ask again whenever the message appears or goes
// away.
RecentSection recent_section(bool words_message_shown) {
    // Without a message the header stands 14 units below the Add row, as
    // "Recent fixes" would below any other section, and the list takes the room.
    constexpr int TOP_WITHOUT_MESSAGE = 392;
    const UnitRect header = rect_of(ID_RECENT_HEADER), list = rect_of(ID_RECENT_LIST);
    // Without a message `up` is 430 - 392 = 38: the header moves to 392, the list from 454 to 416,
    // and its height grows from 136 to 174. Its bottom edge stays at 590 either way, clear of the
    // buttons at 598.
    const int up = words_message_shown ? 0 : header.y - TOP_WITHOUT_MESSAGE;
    return {{header.x, header.y - up, header.width, header.height},
            {list.x, list.y - up, list.width, list.height + up}};
}

int message_control(WordsAction action) {
    switch (action) {
    case WordsAction::RemoveApp:
        return ID_APPS_MESSAGE;
    case WordsAction::NeverFixAgain:
        return ID_RECENT_MESSAGE;
    // Add, Remove, Import and Export share the words line; None and Close end up here as well.
    default:
        return ID_WORDS_MESSAGE;
    }
}

WordsAction words_list_delete_action(int list_id) {
    switch (list_id) {
    case ID_WORDS_LIST:
        return WordsAction::RemoveWords;
    case ID_APPS_LIST:
        return WordsAction::RemoveApp;
    // The recent fixes are not removable, so Delete does nothing in their list.
    default:
        return WordsAction::None;
    }
}

} // namespace pellix
