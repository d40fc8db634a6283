// File: context/focus_query_win32.cpp
// The UI Automation calls of the focused-element query. Everything decided
// from their answers lives in the portable context files.
#include "context/focus_query_win32.hpp"

#include "context/edit_control_text.hpp"
#include "context/process_name.hpp"
#include "context/uia_client_win32.hpp"
#include "main/win32_resource.hpp"
#include "pellix/unicode.hpp"

#include <array>
#include <string_view>

namespace pellix {
namespace {

constexpr UINT EDIT_SELECTION_TIMEOUT_MS = 50;
constexpr DWORD IMAGE_PATH_UNITS = 1024;

std::u16string_view bstr_view(const unique_bstr& text) {
    // A null BSTR is the empty string.
    return {reinterpret_cast<const char16_t*>(text.get()), SysStringLen(text.get())};
}

template <typename Pattern>
com_ptr<Pattern> current_pattern(uia::IUIAutomationElement& element, int pattern_id,
                                 const GUID& iid) {
    com_ptr<Pattern> pattern;
    if (FAILED(element.GetCurrentPatternAs(pattern_id, iid, pattern.put_void()))) {
        pattern.reset();
    }
    return pattern;
}

// Collapses the range to its end (the caret), widens it to the characters in
// front, and reads them.
std::optional<std::string> text_before_range_end(uia::IUIAutomationTextRange& range) {
    if (FAILED(range.MoveEndpointByRange(uia::TextPatternRangeEndpoint_Start, &range,
                                         uia::TextPatternRangeEndpoint_End))) {
        return std::nullopt;
    }
    int moved = 0;
    if (FAILED(range.MoveEndpointByUnit(uia::TextPatternRangeEndpoint_Start,
                                        uia::TextUnit_Character, -CONTEXT_LENGTH, &moved))) {
        return std::nullopt;
    }
    unique_bstr text;
    if (FAILED(range.GetText(-1, text.put()))) {
        return std::nullopt;
    }
    return unicode::utf16_to_utf8(bstr_view(text));
}

com_ptr<uia::IUIAutomationTextRange> first_selected_range(uia::IUIAutomationTextPattern& pattern) {
    com_ptr<uia::IUIAutomationTextRangeArray> ranges;
    com_ptr<uia::IUIAutomationTextRange> range;
    int length = 0;
    if (FAILED(pattern.GetSelection(ranges.put())) || !ranges ||
        FAILED(ranges->get_Length(&length)) || length <= 0 ||
        FAILED(ranges->GetElement(0, range.put()))) {
        range.reset();
    }
    return range;
}

// A classic edit control: its whole value, cut at the caret that EM_GETSEL reports.
// The caret is read before the value: a key the user types while the query runs
// lands after the caret read, so it only adds text after the caret, which the cut
// drops. Read the other way round, such a key leaves the caret beyond the end of
// the value read and the text is lost for this try.
std::optional<std::string> classic_edit_text(uia::IUIAutomationElement& element) {
    unique_bstr class_name;
    if (FAILED(element.get_CurrentClassName(class_name.put())) ||
        !is_edit_class_name(unicode::utf16_to_utf8(bstr_view(class_name)))) {
        return std::nullopt;
    }
    const auto value_pattern = current_pattern<uia::IUIAutomationValuePattern>(
        element, uia::UIA_ValuePatternId, uia::IID_IUIAutomationValuePattern);
    if (!value_pattern) {
        return std::nullopt;
    }
    void* window = nullptr;
    if (FAILED(element.get_CurrentNativeWindowHandle(&window))) {
        return std::nullopt;
    }
    // A failed or timed-out call leaves the selection at 0, 0.
    DWORD_PTR selection = 0;
    SendMessageTimeoutW(static_cast<HWND>(window), EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG,
                        EDIT_SELECTION_TIMEOUT_MS, &selection);
    unique_bstr value;
    if (FAILED(value_pattern->get_CurrentValue(value.put())) ||
        SysStringLen(value.get()) > LARGEST_EDIT_TEXT) {
        return std::nullopt;
    }
    return edit_control_text_before_caret(bstr_view(value), selection);
}

// The three ways of reading the text before the caret, in order: the caret
// range of TextPattern2, the selection of TextPattern, the classic edit control.
std::optional<std::string> text_before_caret(uia::IUIAutomationElement& element) {
    if (const auto pattern2 = current_pattern<uia::IUIAutomationTextPattern2>(
            element, uia::UIA_TextPattern2Id, uia::IID_IUIAutomationTextPattern2)) {
        com_ptr<uia::IUIAutomationTextRange> caret;
        BOOL active = FALSE;
        if (SUCCEEDED(pattern2->GetCaretRange(&active, caret.put())) && caret) {
            if (auto text = text_before_range_end(*caret.get())) {
                return text;
            }
        }
        return classic_edit_text(element);
    }
    if (const auto pattern = current_pattern<uia::IUIAutomationTextPattern>(
            element, uia::UIA_TextPatternId, uia::IID_IUIAutomationTextPattern)) {
        if (const auto selected = first_selected_range(*pattern.get())) {
            if (auto text = text_before_range_end(*selected.get())) {
                return text;
            }
        }
    }
    return classic_edit_text(element);
}

// Fills the answers that decide whether an element without readable text is
// an editable Edit control, stopping at the first that rules it out.
void answer_editable(uia::IUIAutomationElement& element, FocusAnswers& answers) {
    int control_type = 0;
    if (FAILED(element.get_CurrentControlType(&control_type))) {
        return;
    }
    answers.control_type = control_type;
    if (control_type != uia::UIA_EditControlTypeId) {
        return;
    }
    const auto value_pattern = current_pattern<uia::IUIAutomationValuePattern>(
        element, uia::UIA_ValuePatternId, uia::IID_IUIAutomationValuePattern);
    answers.has_value_pattern = static_cast<bool>(value_pattern);
    if (!value_pattern) {
        return;
    }
    BOOL read_only = TRUE;
    if (SUCCEEDED(value_pattern->get_CurrentIsReadOnly(&read_only))) {
        answers.read_only = read_only != FALSE;
    }
}

} // namespace

std::string process_image_name(std::uint32_t process_id) {
    const unique_handle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process_id)));
    if (!process) {
        return {};
    }
    std::array<wchar_t, IMAGE_PATH_UNITS> path{};
    DWORD size = IMAGE_PATH_UNITS;
    if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
        return {};
    }
    const std::u16string_view units(reinterpret_cast<const char16_t*>(path.data()), size);
    return process_name_from_image_path(unicode::utf16_to_utf8(units));
}

std::optional<FocusContext> query_focus_context(uia::IUIAutomation* automation) {
    if (automation == nullptr) {
        return std::nullopt;
    }
    com_ptr<uia::IUIAutomationElement> element;
    if (FAILED(automation->GetFocusedElement(element.put())) || !element) {
        return std::nullopt;
    }
    FocusAnswers answers;
    BOOL password = TRUE;
    answers.password = FAILED(element->get_CurrentIsPassword(&password)) || password != FALSE;

    FocusContext context;
    int process_id = 0;
    if (FAILED(element->get_CurrentProcessId(&process_id))) {
        process_id = 0;
    }
    context.process_name = process_image_name(static_cast<std::uint32_t>(process_id));

    if (!answers.password) {
        context.text_before_caret = text_before_caret(*element.get());
        answers.text_found = context.text_before_caret.has_value();
        if (!answers.text_found) {
            answer_editable(*element.get(), answers);
        }
    }
    context.blocked = is_blocked(answers);
    return context;
}

std::function<std::optional<FocusContext>()> make_focus_query() {
    com_ptr<uia::IUIAutomation> automation;
    if (FAILED(CoCreateInstance(uia::CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                uia::IID_IUIAutomation, automation.put_void()))) {
        automation.reset();
    }
    return [automation] { return query_focus_context(automation.get()); };
}

} // namespace pellix
