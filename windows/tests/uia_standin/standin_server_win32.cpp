// The UI Automation stand-in: answers the focused-element query from Win32
// state. The focused element is the focused window of the foreground thread;
// its properties come from the window's class, styles and owner, its value
// from WM_GETTEXT. By default it offers the value pattern for EDIT controls
// and no text pattern, so the program reads text the classic edit control way.
//
// A test application picks another kind of provider for one of its controls
// with the window property "PellixStandinProvider" (a small number, see
// Provider below), and gives the element a name with "PellixStandinName" (a
// global atom holding the name). The providers are the ways applications
// answer that the suites otherwise never meet:
//   1 caret range  TextPattern2's caret range (and TextPattern), the element
//                  names no window and its class says nothing of "edit", as
//                  a browser's or a modern editor's text host
//   2 selection    TextPattern only, read through its selection
//   3 no text      an editable element that gives no text at all
//   4 slow         the classic way, every call answered 30 ms late
//   5 failing      the element goes away in the middle of a query: every
//                  call from its fifth on fails
//   6 document     TextPattern only and no value pattern, as a document or
//                  a page: whether it is read-only only its text ranges say
//                  (the IsReadOnly attribute, from the control's ES_READONLY)
//
// Every provider's text ranges answer the IsReadOnly attribute, and every
// element that offers the value pattern its IsReadOnly property.
#include "support/uia_stub_slots.hpp"

#include <windows.h>

#include <oleauto.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

namespace {

using namespace pellix::uia;

// The element went away (UIA_E_ELEMENTNOTAVAILABLE).
constexpr HRESULT ELEMENT_NOT_AVAILABLE = static_cast<HRESULT>(0x80040201);
// Value reads wait this long for the application, as a real provider would.
constexpr UINT VALUE_TIMEOUT_MS = 2000;

std::atomic<long> live_objects{0};
std::atomic<long> server_locks{0};

std::wstring window_class(HWND window) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool is_edit_window(HWND window) {
    return CompareStringOrdinal(window_class(window).c_str(), -1, L"Edit", -1, TRUE) == CSTR_EQUAL;
}

LONG_PTR window_style(HWND window) {
    return GetWindowLongPtrW(window, GWL_STYLE);
}

enum class Provider : int {
    Classic = 0,
    CaretRange = 1,
    Selection = 2,
    NoText = 3,
    Slow = 4,
    Failing = 5,
    Document = 6
};

constexpr DWORD SLOW_CALL_MS = 30;
constexpr int CALLS_BEFORE_FAILING = 4;

// How the provider of one element behaves, shared by the element and every
// pattern and range obtained from it.
struct Behaviour {
    Provider provider = Provider::Classic;
    std::atomic<int> calls{0};
    std::wstring name;
};

// Every call of an object of the element goes through here first: false when
// the call is to fail.
bool answer(Behaviour& behaviour) {
    const int call = ++behaviour.calls;
    if (behaviour.provider == Provider::Slow) {
        Sleep(SLOW_CALL_MS);
    }
    return behaviour.provider != Provider::Failing || call <= CALLS_BEFORE_FAILING;
}

std::shared_ptr<Behaviour> behaviour_of(HWND window) {
    auto behaviour = std::make_shared<Behaviour>();
    const auto chosen =
        reinterpret_cast<std::uintptr_t>(GetPropW(window, L"PellixStandinProvider"));
    if (chosen <= static_cast<std::uintptr_t>(Provider::Document)) {
        behaviour->provider = static_cast<Provider>(chosen);
    }
    const auto atom =
        static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(GetPropW(window, L"PellixStandinName")));
    if (atom != 0) {
        wchar_t name[256] = {};
        const UINT length = GlobalGetAtomNameW(atom, name, 256);
        behaviour->name.assign(name, length);
    }
    return behaviour;
}

// The control's text and selection, as the application answers (nothing when
// it does not answer within the time-out).
struct TextState {
    std::wstring text;
    DWORD start = 0;
    DWORD end = 0;
};

// The window's text, read as a provider would, waiting for the application.
bool read_window_text(HWND window, std::wstring& text) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, VALUE_TIMEOUT_MS,
                             &length)) {
        return false;
    }
    text.assign(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, VALUE_TIMEOUT_MS, &copied)) {
        return false;
    }
    text.resize(std::min<std::size_t>(copied, length));
    return true;
}

bool read_text_state(HWND window, TextState& state) {
    std::wstring text;
    if (!read_window_text(window, text)) {
        return false;
    }
    DWORD_PTR selection = 0;
    if (!SendMessageTimeoutW(window, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, VALUE_TIMEOUT_MS,
                             &selection)) {
        return false;
    }
    state.text = std::move(text);
    const auto size = static_cast<DWORD>(state.text.size());
    state.start = std::min<DWORD>(LOWORD(selection), size);
    state.end = std::min<DWORD>(HIWORD(selection), size);
    return true;
}

// Reference counting shared by every object of the server.
struct Counted {
    std::atomic<ULONG> references{1};
    Counted() { ++live_objects; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --live_objects; }
};

template <typename Self> ULONG release(Self* self) {
    const ULONG left = --self->count.references;
    if (left == 0) {
        delete self;
    }
    return left;
}

template <typename Interface>
HRESULT query(Interface* self, REFIID riid, const GUID& own, void** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, own)) {
        self->AddRef();
        *out = self;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// A VARIANT holding a boolean.
void put_bool(VARIANT* value, bool answer) {
    value->vt = VT_BOOL;
    value->boolVal = answer ? VARIANT_TRUE : VARIANT_FALSE;
}

bool is_read_only(HWND window) {
    return (window_style(window) & ES_READONLY) != 0;
}

struct TextRange final : IUIAutomationTextRange {
    Counted count;
    std::shared_ptr<Behaviour> behaviour;
    HWND window;
    std::wstring text;
    int start;
    int end;
    TextRange(std::shared_ptr<Behaviour> b, HWND w, std::wstring t, int s, int e)
        : behaviour(std::move(b)), window(w), text(std::move(t)), start(s), end(e) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return query(this, riid, IID_IUIAutomationTextRange, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count.references; }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    PELLIX_UIA_TEXT_RANGE_STUBS

    int& endpoint(TextPatternRangeEndpoint which) {
        return which == TextPatternRangeEndpoint_Start ? start : end;
    }
    // A start moved past the end takes the end along, and the other way round.
    void keep_ordered(TextPatternRangeEndpoint moved) {
        if (start > end) {
            (moved == TextPatternRangeEndpoint_Start ? end : start) =
                moved == TextPatternRangeEndpoint_Start ? start : end;
        }
    }

    HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT* value) override {
        VariantInit(value);
        if (!answer(*behaviour) || !IsWindow(window)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        if (attribute == UIA_IsReadOnlyAttributeId) {
            put_bool(value, is_read_only(window));
        }
        return S_OK; // any other attribute: not supported, an empty answer
    }
    HRESULT STDMETHODCALLTYPE GetText(int max_length, BSTR* out) override {
        *out = nullptr;
        if (!answer(*behaviour)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        std::wstring part =
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        if (max_length >= 0 && part.size() > static_cast<std::size_t>(max_length)) {
            part.resize(static_cast<std::size_t>(max_length));
        }
        *out = SysAllocStringLen(part.data(), static_cast<UINT>(part.size()));
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint which, TextUnit unit,
                                                 int units, int* moved) override {
        *moved = 0;
        if (!answer(*behaviour)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        if (unit != TextUnit_Character) {
            return E_INVALIDARG;
        }
        int& point = endpoint(which);
        const int target = std::clamp(point + units, 0, static_cast<int>(text.size()));
        *moved = target - point;
        point = target;
        keep_ordered(which);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint which,
                                                  IUIAutomationTextRange* other,
                                                  TextPatternRangeEndpoint other_which) override {
        if (!answer(*behaviour)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        // Only ranges of this server are ever handed back to it.
        auto* source = static_cast<TextRange*>(other);
        const int target = source->endpoint(other_which);
        endpoint(which) = target;
        keep_ordered(which);
        return S_OK;
    }
};

struct RangeArray final : IUIAutomationTextRangeArray {
    Counted count;
    std::shared_ptr<Behaviour> behaviour;
    IUIAutomationTextRange* range; // owned: one reference
    RangeArray(std::shared_ptr<Behaviour> b, IUIAutomationTextRange* r)
        : behaviour(std::move(b)), range(r) {}
    RangeArray(const RangeArray&) = delete;
    RangeArray& operator=(const RangeArray&) = delete;
    ~RangeArray() { range->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return query(this, riid, IID_IUIAutomationTextRangeArray, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count.references; }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    HRESULT STDMETHODCALLTYPE get_Length(int* length) override {
        *length = 0;
        if (!answer(*behaviour)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *length = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetElement(int index, IUIAutomationTextRange** out) override {
        *out = nullptr;
        if (!answer(*behaviour)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        if (index != 0) {
            return E_INVALIDARG;
        }
        range->AddRef();
        *out = range;
        return S_OK;
    }
};

// TextPattern, and TextPattern2 when `caret` is set.
struct TextPattern final : IUIAutomationTextPattern2 {
    Counted count;
    std::shared_ptr<Behaviour> behaviour;
    HWND window;
    bool caret;
    TextPattern(std::shared_ptr<Behaviour> b, HWND w, bool c)
        : behaviour(std::move(b)), window(w), caret(c) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (caret && out != nullptr && IsEqualGUID(riid, IID_IUIAutomationTextPattern2)) {
            AddRef();
            *out = static_cast<IUIAutomationTextPattern2*>(this);
            return S_OK;
        }
        return query(this, riid, IID_IUIAutomationTextPattern, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count.references; }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    PELLIX_UIA_TEXT_PATTERN_STUBS
    PELLIX_UIA_TEXT_PATTERN2_STUBS

    HRESULT STDMETHODCALLTYPE GetSelection(IUIAutomationTextRangeArray** ranges) override {
        *ranges = nullptr;
        TextState state;
        if (!answer(*behaviour) || !read_text_state(window, state)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        auto* range = new TextRange(behaviour, window, std::move(state.text),
                                    static_cast<int>(state.start), static_cast<int>(state.end));
        *ranges = new RangeArray(behaviour, range);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* active, IUIAutomationTextRange** out) override {
        *active = FALSE;
        *out = nullptr;
        TextState state;
        if (!answer(*behaviour) || !read_text_state(window, state)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *active = TRUE;
        const int caret_at = static_cast<int>(state.end);
        *out = new TextRange(behaviour, window, std::move(state.text), caret_at, caret_at);
        return S_OK;
    }
};

struct ValuePattern final : IUIAutomationValuePattern {
    Counted count;
    std::shared_ptr<Behaviour> behaviour;
    HWND window;
    ValuePattern(std::shared_ptr<Behaviour> b, HWND w) : behaviour(std::move(b)), window(w) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return query(this, riid, IID_IUIAutomationValuePattern, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count.references; }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    PELLIX_UIA_VALUE_PATTERN_STUBS

    HRESULT STDMETHODCALLTYPE get_CurrentValue(BSTR* value) override {
        *value = nullptr;
        if (!answer(*behaviour)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        std::wstring text;
        if (!read_window_text(window, text)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentIsReadOnly(BOOL* read_only) override {
        if (!answer(*behaviour) || !IsWindow(window)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *read_only = is_read_only(window);
        return S_OK;
    }
};

struct Element final : IUIAutomationElement {
    Counted count;
    HWND window;
    std::shared_ptr<Behaviour> behaviour;
    explicit Element(HWND w) : window(w), behaviour(behaviour_of(w)) {}

    Provider provider() const { return behaviour->provider; }
    bool has_value_pattern() const {
        return is_edit_window(window) && provider() != Provider::Document;
    }
    // The element is gone: the window was destroyed, or the provider fails now.
    bool gone() { return !answer(*behaviour) || !IsWindow(window); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return query(this, riid, IID_IUIAutomationElement, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count.references; }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    PELLIX_UIA_ELEMENT_STUBS

    HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int pattern_id, REFIID riid,
                                                  void** pattern) override {
        *pattern = nullptr;
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        if (!is_edit_window(window)) {
            return S_OK; // the element offers no pattern
        }
        if (pattern_id == UIA_ValuePatternId) {
            if (!has_value_pattern()) {
                return S_OK;
            }
            if (!IsEqualGUID(riid, IID_IUIAutomationValuePattern)) {
                return E_NOINTERFACE;
            }
            *pattern = static_cast<IUIAutomationValuePattern*>(new ValuePattern(behaviour, window));
            return S_OK;
        }
        const bool caret = provider() == Provider::CaretRange;
        const bool text =
            caret || provider() == Provider::Selection || provider() == Provider::Document;
        if ((pattern_id == UIA_TextPattern2Id && caret) ||
            (pattern_id == UIA_TextPatternId && text)) {
            auto* offered = new TextPattern(behaviour, window, caret);
            const HRESULT result = offered->QueryInterface(riid, pattern);
            offered->Release();
            return result;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT* value) override {
        VariantInit(value);
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        if (property == UIA_ValueIsReadOnlyPropertyId && has_value_pattern()) {
            put_bool(value, is_read_only(window));
        }
        return S_OK; // any other property: not supported, an empty answer
    }
    HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* process_id) override {
        DWORD id = 0;
        if (!answer(*behaviour) || GetWindowThreadProcessId(window, &id) == 0) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *process_id = static_cast<int>(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* control_type) override {
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *control_type = !is_edit_window(window)            ? UIA_PaneControlTypeId
                        : provider() == Provider::Document ? UIA_DocumentControlTypeId
                                                           : UIA_EditControlTypeId;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentClassName(BSTR* class_name) override {
        *class_name = nullptr;
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        // Text hosts and bare editable elements do not call themselves "Edit".
        const std::wstring name =
            provider() == Provider::CaretRange || provider() == Provider::Selection
                ? L"PellixTextHost"
            : provider() == Provider::Document ? L"PellixDocument"
            : provider() == Provider::NoText   ? L"PellixBlindBox"
                                               : window_class(window);
        *class_name = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        return *class_name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR* name) override {
        *name = nullptr;
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *name =
            SysAllocStringLen(behaviour->name.data(), static_cast<UINT>(behaviour->name.size()));
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentAutomationId(BSTR* automation_id) override {
        *automation_id = nullptr;
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *automation_id = SysAllocString(L"");
        return *automation_id != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentIsPassword(BOOL* is_password) override {
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *is_password = is_edit_window(window) && (window_style(window) & ES_PASSWORD) != 0;
        return S_OK;
    }
    // An id of the window's, as a provider of a window's element gives one.
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** runtime_id) override {
        *runtime_id = nullptr;
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        const auto value = reinterpret_cast<std::uintptr_t>(window);
        const LONG parts[] = {42, static_cast<LONG>(value & 0xFFFFFFFFU)};
        *runtime_id = SafeArrayCreateVector(VT_I4, 0, 2);
        if (*runtime_id == nullptr) {
            return E_OUTOFMEMORY;
        }
        for (LONG index = 0; index < 2; ++index) {
            SafeArrayPutElement(*runtime_id, &index, const_cast<LONG*>(&parts[index]));
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentNativeWindowHandle(void** native) override {
        *native = nullptr;
        if (gone()) {
            return ELEMENT_NOT_AVAILABLE;
        }
        // A text host's element names no window of its own.
        *native = provider() == Provider::CaretRange ? nullptr : window;
        return S_OK;
    }
};

struct Automation final : IUIAutomation {
    Counted count;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return query(this, riid, IID_IUIAutomation, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count.references; }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    PELLIX_UIA_AUTOMATION_STUBS

    HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement** element) override {
        *element = nullptr;
        const HWND foreground = GetForegroundWindow();
        if (foreground == nullptr) {
            return E_FAIL;
        }
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        HWND focused = foreground;
        if (GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info) &&
            info.hwndFocus != nullptr) {
            focused = info.hwndFocus;
        }
        *element = new Element(focused);
        return S_OK;
    }
};

struct Factory final : IClassFactory {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return query(this, riid, IID_IClassFactory, out);
    }
    // The factory is a static object of the module: nothing to count.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        auto* automation = new Automation();
        const HRESULT result = automation->QueryInterface(riid, out);
        automation->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        server_locks += lock ? 1 : -1;
        return S_OK;
    }
};

Factory factory;

} // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (!IsEqualGUID(clsid, CLSID_CUIAutomation)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory.QueryInterface(riid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return live_objects == 0 && server_locks == 0 ? S_OK : S_FALSE;
}
