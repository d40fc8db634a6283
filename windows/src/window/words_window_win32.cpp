// The "Your words and apps" window: the control table at the window's DPI,
// the three lists as virtual list views (a list of a million words opens and
// filters at once, since rows are asked for only when shown), and what each
// button does, decided in window/words_model; the frame (window/top_window)
// does the rest.
#include "window/words_window_win32.hpp"

#include "base/data_folder.hpp"
#include "base/grouped_digits.hpp"
#include "base/text_file.hpp"
#include "base/wide_text.hpp"
#include "base/win32_resource.hpp"
#include "input/event_sender.hpp"
#include "pellix/unicode.hpp"
#include "state/learned_news.hpp"
#include "state/learned_words.hpp"
#include "state/recent_fixes.hpp"
#include "state/user_apps.hpp"
#include "window/resource_ids.hpp"
#include "window/top_window_win32.hpp"
#include "window/words_layout.hpp"
#include "window/words_model.hpp"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellix {
namespace {

constexpr wchar_t WORDS_CLASS[] = L"PellixWords";
constexpr wchar_t WORDS_TITLE[] = L"Your words and apps";
constexpr int PATH_UNITS = 32768;

struct WordsWindow {
    WindowFrame frame;
    WordsModel model;
    std::vector<RecentFix> recent;
    std::uint64_t recent_changes = ~std::uint64_t{0}; // none seen yet
    std::uint64_t news_changes = 0;                   // learned_news as last seen
    std::uint64_t news_saves = 0;
    std::size_t words_by_undo = 0; // of learned_news.learned_by_undo, those listed
    std::wstring cell;             // the text a list view asked for last; lives until it asks again
};

HWND words_window = nullptr;
// The folder of the file last imported or exported, where the next file
// dialog starts; empty before the first, which starts in Documents.
std::wstring last_file_folder;

std::string to_utf8(std::wstring_view wide) {
    return unicode::utf16_to_utf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::wstring control_text(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    const int length = control ? GetWindowTextLengthW(control) : 0;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    if (control) {
        GetWindowTextW(control, text.data(), length + 1);
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void place(HWND window, int id, const UnitRect& rect, unsigned dpi) {
    SetWindowPos(GetDlgItem(window, id), nullptr, scale_to_dpi(rect.x, dpi),
                 scale_to_dpi(rect.y, dpi), scale_to_dpi(rect.width, dpi),
                 scale_to_dpi(rect.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The words section's message line shows only while it has a message; the
// recent fixes stand right below the Add row otherwise.
void place_recent_section(HWND window, unsigned dpi) {
    const bool shown = GetWindowTextLengthW(GetDlgItem(window, ID_WORDS_MESSAGE)) > 0;
    ShowWindow(GetDlgItem(window, ID_WORDS_MESSAGE), shown ? SW_SHOWNA : SW_HIDE);
    const RecentSection section = recent_section(shown);
    place(window, ID_RECENT_HEADER, section.header, dpi);
    place(window, ID_RECENT_LIST, section.list, dpi);
}

// The message goes beside the section whose action it tells of; the other
// sections' messages go (the apps section shows its hint again).
void show_message(HWND window, unsigned dpi, WordsAction action, std::string_view message) {
    const int shown_in = message_control(action);
    for (const int id : {ID_WORDS_MESSAGE, ID_APPS_MESSAGE, ID_RECENT_MESSAGE}) {
        const std::wstring text = id == shown_in ? wide_text(message) : std::wstring();
        SetDlgItemTextW(window, id,
                        id == ID_APPS_MESSAGE && text.empty() ? std::wstring(APPS_HINT).c_str()
                                                              : text.c_str());
    }
    place_recent_section(window, dpi);
}

// The last column of a list fills what its client area leaves (a selected
// row's highlight then reaches the list's edge, and no empty stub of a header
// follows the last column); again whenever a scroll bar comes or goes.
void fill_last_column(HWND window, int list_id) {
    const HWND list = GetDlgItem(window, list_id);
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const auto columns =
        header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    if (columns > 0) {
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(columns - 1),
                     LVSCW_AUTOSIZE_USEHEADER);
    }
}

void set_row_count(HWND window, int id, std::size_t rows) {
    // Keeps the scroll position; the rows are asked for again as they show.
    SendDlgItemMessageW(window, id, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), LVSICF_NOSCROLL);
    fill_last_column(window, id);
    InvalidateRect(GetDlgItem(window, id), nullptr, TRUE);
}

// The selected rows of a list view, in order.
std::vector<std::size_t> selected_rows(HWND window, int id) {
    std::vector<std::size_t> rows;
    HWND list = GetDlgItem(window, id);
    int row = -1;
    while (list && (row = static_cast<int>(SendMessageW(
                        list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0) {
        rows.push_back(static_cast<std::size_t>(row));
    }
    return rows;
}

void clear_selection(HWND window, int id) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    SendDlgItemMessageW(window, id, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(&item));
}

// Ctrl+A in the words list: every row selected, the focused one kept.
void select_all(HWND window, int id) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendDlgItemMessageW(window, id, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(&item));
}

// A list that takes the keyboard focus shows where it is at once: on the
// first selected row, else on the first row (a list view without a focused
// row draws no focus mark until an arrow key makes one).
void mark_focused_row(HWND window, int id) {
    HWND list = GetDlgItem(window, id);
    if (!list || SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) <= 0 ||
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) >= 0) {
        return;
    }
    const LRESULT selected =
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    LVITEMW item{};
    item.stateMask = LVIS_FOCUSED;
    item.state = LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(selected >= 0 ? selected : 0),
                 reinterpret_cast<LPARAM>(&item));
}

void show_words(HWND window, const WordsWindow& record) {
    clear_selection(window, ID_WORDS_LIST);
    set_row_count(window, ID_WORDS_LIST, record.model.shown.size());
}

void show_apps(HWND window) {
    clear_selection(window, ID_APPS_LIST);
    set_row_count(window, ID_APPS_LIST, user_apps.names.size());
}

void show_recent(HWND window, WordsWindow& record) {
    const std::uint64_t changes = recent_fix_changes(recent_fixes);
    if (changes == record.recent_changes) {
        return;
    }
    record.recent_changes = changes;
    record.recent = recent_fix_list(recent_fixes);
    clear_selection(window, ID_RECENT_LIST);
    set_row_count(window, ID_RECENT_LIST, record.recent.size());
}

// What the worker did to the learned words since the window last looked: the
// words an undo taught are listed, and a failed write (or its mending) is said.
void show_learned_news(HWND window, WordsWindow& record) {
    if (learned_news_changes(learned_news) == record.news_changes) {
        return;
    }
    const LearnedNewsCopy news = copy_learned_news(learned_news, record.words_by_undo);
    record.news_changes = news.changes;
    record.words_by_undo += news.learned_by_undo.size();
    if (merge_learned_words(record.model, news.learned_by_undo)) {
        show_words(window, record); // rows move: a selection would name other words
    }
    if (news.saves != record.news_saves) {
        record.news_saves = news.saves;
        if (!news.message.empty()) {
            show_message(window, record.frame.dpi, WordsAction::AddWord, news.message);
        }
    }
}

// The learned words as the file holds them, with those learned but not saved.
// The news is taken first: a word an undo taught later is listed by
// show_learned_news, one taught earlier is in the file by then. Returns what
// to say of words still unsaved.
std::string read_learned_list(WordsWindow& record) {
    const LearnedNewsCopy news = copy_learned_news(learned_news, 0);
    record.news_changes = news.changes;
    record.news_saves = news.saves;
    record.words_by_undo = news.learned_by_undo.size();
    // Read as bytes: a damaged line is skipped alone, a huge file costs one sort.
    const std::optional<std::string> learned = try_read_file(learned_words_path());
    record.model =
        make_words_model(learned ? sorted_learned_words(*learned) : std::vector<std::string>());
    merge_learned_words(record.model, news.unsaved);
    return news.unsaved.empty() ? std::string() : news.message;
}

// Hour and minute of local time for milliseconds since 1970 (UTC).
std::pair<int, int> local_time_of(std::int64_t unix_ms) {
    constexpr std::int64_t FILETIME_1970 = 116444736000000000; // 100 ns units since 1601
    const std::int64_t ticks = FILETIME_1970 + unix_ms * 10'000;
    FILETIME utc{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    FILETIME local{};
    SYSTEMTIME time{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time)) {
        return {0, 0};
    }
    return {time.wHour, time.wMinute};
}

// LVN_GETDISPINFOW: the text of one cell of a virtual list.
void give_cell(WordsWindow& record, NMLVDISPINFOW& info) {
    if ((info.item.mask & LVIF_TEXT) == 0 || info.item.pszText == nullptr ||
        info.item.cchTextMax <= 0 || info.item.iItem < 0) {
        return;
    }
    const auto row = static_cast<std::size_t>(info.item.iItem);
    std::string text;
    switch (info.hdr.idFrom) {
    case ID_WORDS_LIST:
        if (row < record.model.shown.size()) {
            text = record.model.words[record.model.shown[row]];
        }
        break;
    case ID_APPS_LIST:
        if (row < user_apps.names.size()) {
            text = user_apps.names[row];
        }
        break;
    case ID_RECENT_LIST:
        if (row < record.recent.size()) {
            const auto [hour, minute] = local_time_of(record.recent[row].unix_ms);
            const RecentFixRow cells = recent_fix_row(record.recent[row], hour, minute);
            const std::string* columns[] = {&cells.typed, &cells.fix, &cells.application,
                                            &cells.time};
            if (info.item.iSubItem >= 0 && info.item.iSubItem < 4) {
                text = *columns[info.item.iSubItem];
            }
        }
        break;
    default:
        return;
    }
    record.cell = wide_text(text);
    const std::size_t limit = static_cast<std::size_t>(info.item.cchTextMax) - 1;
    const std::size_t length = std::min(record.cell.size(), limit);
    record.cell.copy(info.item.pszText, length);
    info.item.pszText[length] = L'\0';
}

std::wstring documents_folder() {
    PWSTR found = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &found);
    const unique_co_task_memory owner(found);
    return SUCCEEDED(result) && found != nullptr ? std::wstring(found) : std::wstring();
}

// The path the user picked in the system's file dialog, titled for what it is
// for, without the read-only box; nothing when cancelled.
std::optional<std::wstring> pick_file(HWND window, bool save) {
    std::wstring path(PATH_UNITS, L'\0');
    if (save) {
        const std::wstring name = L"Pellix words.txt";
        name.copy(path.data(), name.size());
    }
    const std::wstring start = last_file_folder.empty() ? documents_folder() : last_file_folder;
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = L"Text files (*.txt)\0*.txt\0All files\0*.*\0";
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = PATH_UNITS;
    dialog.lpstrDefExt = L"txt";
    dialog.lpstrTitle = save ? L"Export words" : L"Import words";
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    dialog.Flags = OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_HIDEREADONLY |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    const BOOL picked = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!picked) {
        return std::nullopt;
    }
    path.resize(wcsnlen(path.c_str(), path.size()));
    if (dialog.nFileOffset > 0 && dialog.nFileOffset <= path.size()) {
        last_file_folder = path.substr(0, dialog.nFileOffset);
    }
    return path;
}

void carry_out(const WordsChange& change, HWND window, WordsWindow& record, WordsAction action) {
    show_message(window, record.frame.dpi, action, change.message);
    if (change.request) {
        send_request(*change.request);
        show_words(window, record);
    }
}

void act(HWND window, WordsWindow& record, WordsAction action) {
    switch (action) {
    case WordsAction::AddWord: {
        const WordsChange change =
            add_typed_word(record.model, to_utf8(control_text(window, ID_WORDS_NEW)));
        if (change.request) {
            SetDlgItemTextW(window, ID_WORDS_NEW, L"");
        }
        carry_out(change, window, record, action);
        break;
    }
    case WordsAction::RemoveWords:
        carry_out(remove_shown_rows(record.model, selected_rows(window, ID_WORDS_LIST)), window,
                  record, action);
        break;
    case WordsAction::Import:
        if (const std::optional<std::wstring> path = pick_file(window, false)) {
            carry_out(import_words(record.model, read_import_file(std::filesystem::path(*path),
                                                                  record.model.words)),
                      window, record, action);
        }
        break;
    case WordsAction::Export:
        if (const std::optional<std::wstring> path = pick_file(window, true)) {
            if (is_learned_file(std::filesystem::path(*path), learned_words_path())) {
                show_message(window, record.frame.dpi, action,
                             "Nothing exported: that is the file Pellix keeps your words "
                             "in. Choose another.");
                break;
            }
            const bool written =
                try_replace_file(std::filesystem::path(*path), export_text(record.model.words));
            show_message(window, record.frame.dpi, action,
                         written ? "Exported " + grouped_digits(record.model.words.size()) +
                                       (record.model.words.size() == 1 ? " word." : " words.")
                                 : std::string("Nothing exported: the file could not be "
                                               "written."));
        }
        break;
    case WordsAction::RemoveApp: {
        const std::vector<std::size_t> rows = selected_rows(window, ID_APPS_LIST);
        if (rows.empty() || rows.front() >= user_apps.names.size()) {
            show_message(window, record.frame.dpi, action, "Choose an app in the list first.");
            break;
        }
        const std::string name = user_apps.names[rows.front()];
        if (remove_user_app(user_apps, user_apps_path(), name)) {
            send_request(user_apps_request(user_apps));
            show_message(window, record.frame.dpi, action,
                         "Pellix fixes typos in " + name + " again.");
        }
        show_apps(window);
        break;
    }
    case WordsAction::NeverFixAgain: {
        const std::vector<std::size_t> rows = selected_rows(window, ID_RECENT_LIST);
        if (rows.empty() || rows.front() >= record.recent.size()) {
            show_message(window, record.frame.dpi, action, "Choose a fix in the list first.");
            break;
        }
        carry_out(learn_fixed_word(record.model, record.recent[rows.front()]), window, record,
                  action);
        break;
    }
    case WordsAction::Close:
        DestroyWindow(window);
        break;
    case WordsAction::None:
        break;
    }
}

void set_cue_banners(HWND window) {
    SendDlgItemMessageW(window, ID_WORDS_FILTER, EM_SETCUEBANNER, TRUE,
                        reinterpret_cast<LPARAM>(L"Filter"));
    SendDlgItemMessageW(window, ID_WORDS_NEW, EM_SETCUEBANNER, TRUE,
                        reinterpret_cast<LPARAM>(L"A word to leave alone"));
}

// One column filling each single-column list; the four of the recent fixes.
void add_columns(HWND window, const WordsWindow& record) {
    const auto add = [&](int list_id, int index, const wchar_t* title, int units) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(title);
        column.cx = scale_to_dpi(units, record.frame.dpi);
        SendDlgItemMessageW(window, list_id, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(&column));
        SendDlgItemMessageW(window, list_id, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                            LVS_EX_FULLROWSELECT);
    };
    add(ID_WORDS_LIST, 0, L"Word", 236);
    add(ID_APPS_LIST, 0, L"App", 236);
    int index = 0;
    for (const ColumnSpec& spec : recent_fix_columns()) {
        const std::wstring title(spec.title);
        add(ID_RECENT_LIST, index++, title.c_str(), spec.width);
    }
    for (const int list_id : {ID_WORDS_LIST, ID_APPS_LIST, ID_RECENT_LIST}) {
        fill_last_column(window, list_id);
    }
}

void resize_columns(HWND window, const WordsWindow& record) {
    int index = 0;
    for (const ColumnSpec& spec : recent_fix_columns()) {
        SendDlgItemMessageW(window, ID_RECENT_LIST, LVM_SETCOLUMNWIDTH,
                            static_cast<WPARAM>(index++),
                            scale_to_dpi(spec.width, record.frame.dpi));
    }
    for (const int list_id : {ID_WORDS_LIST, ID_APPS_LIST, ID_RECENT_LIST}) {
        fill_last_column(window, list_id);
    }
}

void on_command(HWND window, WordsWindow& record, WPARAM wparam) {
    const int id = LOWORD(wparam);
    if (id == ID_WORDS_FILTER && HIWORD(wparam) == EN_CHANGE) {
        set_filter(record.model, to_utf8(control_text(window, ID_WORDS_FILTER)));
        show_words(window, record);
        return;
    }
    const bool in_new_word_box = GetFocus() == GetDlgItem(window, ID_WORDS_NEW);
    act(window, record, words_action(id, in_new_word_box));
}

// The lists ask for their cells; Delete in a list removes what is selected.
void on_notify(HWND window, WordsWindow& record, LPARAM lparam) {
    auto* header = reinterpret_cast<NMHDR*>(lparam);
    if (header->code == LVN_GETDISPINFOW) {
        give_cell(record, *reinterpret_cast<NMLVDISPINFOW*>(lparam));
    } else if (header->code == NM_SETFOCUS) {
        mark_focused_row(window, static_cast<int>(header->idFrom));
    } else if (header->code == LVN_KEYDOWN) {
        const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(lparam)->wVKey;
        if (key == VK_DELETE) {
            act(window, record, words_list_delete_action(static_cast<int>(header->idFrom)));
        } else if (key == 'A' && GetKeyState(VK_CONTROL) < 0 && header->idFrom == ID_WORDS_LIST) {
            select_all(window, ID_WORDS_LIST);
        }
    }
}

constexpr FrameSpec WORDS_FRAME{WORDS_CLASS,
                                WORDS_TITLE,
                                WORDS_CLIENT_WIDTH,
                                WORDS_CLIENT_HEIGHT,
                                [] { return std::span<const ControlSpec>(words_controls()); },
                                &words_window,
                                ID_WORDS_CLOSE};

std::optional<LRESULT> handle_message(HWND window, WordsWindow& record, UINT message, WPARAM wparam,
                                      LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        on_command(window, record, wparam);
        return 0;
    case WM_NOTIFY:
        on_notify(window, record, lparam);
        return 0;
    case WM_TIMER:
        show_recent(window, record);
        show_learned_news(window, record);
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        for (const int list : {ID_WORDS_LIST, ID_APPS_LIST, ID_RECENT_LIST}) {
            // The list views take their colours from the system's on this message.
            SendDlgItemMessageW(window, list, WM_SYSCOLORCHANGE, 0, 0);
        }
        return std::nullopt; // the frame reads the window's colours again
    case WM_DPICHANGED:
        // Moved to a monitor of another scale: the window, its fonts and its
        // layout at the new DPI.
        change_frame_dpi(window, record.frame, WORDS_FRAME, LOWORD(wparam),
                         *reinterpret_cast<const RECT*>(lparam));
        place_recent_section(window, record.frame.dpi);
        resize_columns(window, record);
        return 0;
    default:
        return std::nullopt;
    }
}

constexpr WindowKind<WordsWindow> WORDS_KIND{WORDS_FRAME, handle_message};

void create_words_window() {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&common);
    const HWND window = create_top_window<WordsWindow, WORDS_KIND>(std::make_unique<WordsWindow>());
    if (!window) {
        return;
    }
    WordsWindow* record = record_of<WordsWindow>(window);
    set_cue_banners(window);
    place_recent_section(window, record->frame.dpi);
    add_columns(window, *record);
    const std::string unsaved = read_learned_list(*record);
    show_words(window, *record);
    if (!unsaved.empty()) {
        show_message(window, record->frame.dpi, WordsAction::AddWord, unsaved);
    }
    show_apps(window);
    show_recent(window, *record);
    SetTimer(window, WORDS_TIMER_ID, WORDS_TIMER_PERIOD_MS, nullptr);
    show_new_window(window, ID_WORDS_FILTER);
}

} // namespace

void show_words_window() {
    if (!raise_window(WORDS_FRAME)) {
        create_words_window();
    }
}

void refresh_words_window() {
    if (const HWND window = live_window(WORDS_FRAME)) {
        show_apps(window);
    }
}

void close_words_window() {
    close_window(WORDS_FRAME);
}

HWND words_window_handle() {
    return live_window(WORDS_FRAME);
}

} // namespace pellix
