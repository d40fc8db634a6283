// The UI Automation calls of the focused-element query. Everything decided
// from their answers lives in the portable context files.
#include "context/focus_query_win32.hpp"

#include "base/win32_resource.hpp"
#include "context/edit_control_text.hpp"
#include "context/process_name.hpp"
#include "context/secret_names.hpp"
#include "context/uia_client_win32.hpp"
#include "pellix/unicode.hpp"

#include <imm.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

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

// A classic edit control: its whole value, cut at the caret that EM_GETSEL
// reports (in a rich edit control's offsets, a line break is one character).
// The caret is read before the value: a key the user types while the query runs
// lands after the caret read, so it only adds text after the caret, which the cut
// drops. Read the other way round, such a key leaves the caret beyond the end of
// the value read and the text is lost for this try.
std::optional<std::string> classic_edit_text(uia::IUIAutomationElement& element) {
    unique_bstr class_name;
    if (FAILED(element.get_CurrentClassName(class_name.put()))) {
        return std::nullopt;
    }
    const std::string class_text = unicode::utf16_to_utf8(bstr_view(class_name));
    if (!is_edit_class_name(class_text)) {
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
    return edit_control_text_before_caret(bstr_view(value), selection,
                                          is_rich_edit_class_name(class_text));
}

// A VARIANT a call fills in, cleared when it goes.
class variant_value {
public:
    variant_value() { VariantInit(&value_); }
    variant_value(const variant_value&) = delete;
    variant_value& operator=(const variant_value&) = delete;
    ~variant_value() { VariantClear(&value_); }
    VARIANT* put() { return &value_; }
    // The boolean it holds; nothing for any other type (the reserved "not
    // supported" and "mixed" values are objects).
    std::optional<bool> boolean() const {
        return value_.vt == VT_BOOL ? std::optional<bool>(value_.boolVal != VARIANT_FALSE)
                                    : std::nullopt;
    }

private:
    VARIANT value_;
};

// Whether the text of the range is read-only, as its IsReadOnly attribute
// says; nothing when the range cannot say, or its parts differ.
std::optional<bool> range_read_only(uia::IUIAutomationTextRange& range) {
    variant_value value;
    if (FAILED(range.GetAttributeValue(uia::UIA_IsReadOnlyAttributeId, value.put()))) {
        return std::nullopt;
    }
    return value.boolean();
}

struct TextRead {
    std::optional<std::string> text;
    bool from_range = false;               // read through a text range of a text pattern
    std::optional<bool> range_read_only{}; // that range's IsReadOnly attribute, when it says
};

TextRead read_range(uia::IUIAutomationTextRange& range) {
    TextRead read;
    read.text = text_before_range_end(range);
    if (read.text) {
        read.from_range = true;
        read.range_read_only = range_read_only(range);
    }
    return read;
}

// The three ways of reading the text before the caret, in order: the caret
// range of TextPattern2, the selection of TextPattern, the classic edit control.
TextRead text_before_caret(uia::IUIAutomationElement& element) {
    if (const auto pattern2 = current_pattern<uia::IUIAutomationTextPattern2>(
            element, uia::UIA_TextPattern2Id, uia::IID_IUIAutomationTextPattern2)) {
        com_ptr<uia::IUIAutomationTextRange> caret;
        BOOL active = FALSE;
        if (SUCCEEDED(pattern2->GetCaretRange(&active, caret.put())) && caret) {
            if (TextRead read = read_range(*caret.get()); read.text) {
                return read;
            }
        }
        return {classic_edit_text(element)};
    }
    if (const auto pattern = current_pattern<uia::IUIAutomationTextPattern>(
            element, uia::UIA_TextPatternId, uia::IID_IUIAutomationTextPattern)) {
        if (const auto selected = first_selected_range(*pattern.get())) {
            if (TextRead read = read_range(*selected.get()); read.text) {
                return read;
            }
        }
    }
    return {classic_edit_text(element)};
}

// A string property of the element, UTF-8; empty when the call fails.
std::string string_property(uia::IUIAutomationElement& element,
                            HRESULT (STDMETHODCALLTYPE uia::IUIAutomationElement::*getter)(BSTR*)) {
    BSTR raw = nullptr;
    const HRESULT got = (element.*getter)(&raw);
    const unique_bstr text(raw);
    return FAILED(got) ? std::string() : unicode::utf16_to_utf8(bstr_view(text));
}

// Whether the element is read-only, as its value pattern says. Asked whether
// or not text could be read: text that is shown is not text that may be typed over.
void answer_value_pattern(uia::IUIAutomationElement& element, FocusAnswers& answers) {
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

// An element whose text came through a text pattern, without a value pattern
// (a document, a browser's page): the range read says whether it is
// read-only, else the element's IsReadOnly property, which a provider answers
// when it implements the value pattern in a way this client cannot reach.
void answer_text_read_only(uia::IUIAutomationElement& element, const TextRead& read,
                           FocusAnswers& answers) {
    if (!read.from_range || answers.has_value_pattern) {
        return;
    }
    answers.text_from_range = true;
    answers.read_only = read.range_read_only;
    if (!answers.read_only) {
        variant_value value;
        if (SUCCEEDED(
                element.GetCurrentPropertyValue(uia::UIA_ValueIsReadOnlyPropertyId, value.put()))) {
            answers.read_only = value.boolean();
        }
    }
}

// The element's runtime id, an array of 32-bit integers; empty when the call
// fails or gives another kind of array.
std::vector<std::int32_t> runtime_id(uia::IUIAutomationElement& element) {
    SAFEARRAY* raw = nullptr;
    const HRESULT got = element.GetRuntimeId(&raw);
    const unique_safearray array(raw);
    VARTYPE type = VT_EMPTY;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(got) || !array || SafeArrayGetDim(array.get()) != 1 ||
        FAILED(SafeArrayGetVartype(array.get(), &type)) || type != VT_I4 ||
        FAILED(SafeArrayGetLBound(array.get(), 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array.get(), 1, &upper))) {
        return {};
    }
    std::vector<std::int32_t> id;
    for (LONG index = lower; index <= upper; ++index) {
        LONG part = 0;
        if (FAILED(SafeArrayGetElement(array.get(), &index, &part))) {
            return {};
        }
        id.push_back(static_cast<std::int32_t>(part));
    }
    return id;
}

// The window with the keyboard focus in the foreground thread, else `fallback`.
HWND focused_window(HWND fallback) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const HWND foreground = GetForegroundWindow();
    if (foreground != nullptr &&
        GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info) &&
        info.hwndFocus != nullptr) {
        return info.hwndFocus;
    }
    return fallback;
}

// Whether an IME composition is open in the window. Its input context can be
// read only from the window's own process; from here the IME window of the
// window's thread says whether an IME is open at all, which then counts as a
// composition. An IME window that does not answer counts as one too.
bool composition_open(HWND window) {
    if (window == nullptr) {
        return false;
    }
    if (const HIMC context = ImmGetContext(window); context != nullptr) {
        const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
        ImmReleaseContext(window, context);
        return bytes > 0;
    }
    const HWND ime_window = ImmGetDefaultIMEWnd(window);
    if (ime_window == nullptr) {
        return false;
    }
    constexpr WPARAM IMC_GETOPENSTATUS_COMMAND = 0x0005;
    DWORD_PTR open = 0;
    if (!SendMessageTimeoutW(ime_window, WM_IME_CONTROL, IMC_GETOPENSTATUS_COMMAND, 0,
                             SMTO_ABORTIFHUNG, EDIT_SELECTION_TIMEOUT_MS, &open)) {
        return true;
    }
    return open != 0;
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
    answers.automation_id =
        string_property(*element.get(), &uia::IUIAutomationElement::get_CurrentAutomationId);
    answers.name = string_property(*element.get(), &uia::IUIAutomationElement::get_CurrentName);
    // A field named as a secret is treated as a password field from here on.
    answers.password =
        answers.password || names_a_secret(answers.automation_id) || names_a_secret(answers.name);

    FocusContext context;
    int process_id = 0;
    if (FAILED(element->get_CurrentProcessId(&process_id))) {
        process_id = 0;
    }
    context.process_name = process_image_name(static_cast<std::uint32_t>(process_id));
    void* window = nullptr;
    if (FAILED(element->get_CurrentNativeWindowHandle(&window))) {
        window = nullptr;
    }
    context.element_window = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
    context.runtime_id = runtime_id(*element.get());

    if (!answers.password) {
        TextRead read = text_before_caret(*element.get());
        context.text_before_caret = std::move(read.text);
        answers.text_found = context.text_before_caret.has_value();
        answer_value_pattern(*element.get(), answers);
        answer_text_read_only(*element.get(), read, answers);
        if (!answers.text_found) {
            int control_type = 0;
            if (SUCCEEDED(element->get_CurrentControlType(&control_type))) {
                answers.control_type = control_type;
            }
        }
    }
    context.blocked = is_blocked(answers);
    if (!context.blocked) {
        context.composition_open = composition_open(focused_window(static_cast<HWND>(window)));
    }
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
