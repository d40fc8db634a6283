// The UI Automation stand-in: answers the focused-element query from Win32
// state. The focused element is the focused window of the foreground thread;
// its properties come from the window's class, styles and owner, its value
// from WM_GETTEXT. It offers the value pattern for EDIT controls and no text
// pattern, so the program reads text the classic edit control way.
#include "support/uia_stub_slots.hpp"

#include <windows.h>

#include <oleauto.h>

#include <atomic>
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

struct ValuePattern final : IUIAutomationValuePattern {
    Counted count;
    HWND window;
    explicit ValuePattern(HWND w) : window(w) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return query(this, riid, IID_IUIAutomationValuePattern, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count.references; }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    PELLIX_UIA_VALUE_PATTERN_STUBS

    HRESULT STDMETHODCALLTYPE get_CurrentValue(BSTR* value) override {
        *value = nullptr;
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, VALUE_TIMEOUT_MS,
                                 &length)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        std::wstring text(length + 1, L'\0');
        DWORD_PTR copied = 0;
        if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(),
                                 reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                                 VALUE_TIMEOUT_MS, &copied)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *value = SysAllocStringLen(text.data(), static_cast<UINT>(copied));
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentIsReadOnly(BOOL* read_only) override {
        if (!IsWindow(window)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *read_only = (window_style(window) & ES_READONLY) != 0;
        return S_OK;
    }
};

struct Element final : IUIAutomationElement {
    Counted count;
    HWND window;
    explicit Element(HWND w) : window(w) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        return query(this, riid, IID_IUIAutomationElement, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count.references; }
    ULONG STDMETHODCALLTYPE Release() override { return release(this); }

    PELLIX_UIA_ELEMENT_STUBS

    HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int pattern_id, REFIID riid,
                                                  void** pattern) override {
        *pattern = nullptr;
        if (!IsWindow(window)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        if (pattern_id != UIA_ValuePatternId || !is_edit_window(window)) {
            return S_OK; // the element does not offer the pattern
        }
        if (!IsEqualGUID(riid, IID_IUIAutomationValuePattern)) {
            return E_NOINTERFACE;
        }
        *pattern = static_cast<IUIAutomationValuePattern*>(new ValuePattern(window));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* process_id) override {
        DWORD id = 0;
        if (GetWindowThreadProcessId(window, &id) == 0) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *process_id = static_cast<int>(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* control_type) override {
        if (!IsWindow(window)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *control_type = is_edit_window(window) ? UIA_EditControlTypeId : UIA_PaneControlTypeId;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentClassName(BSTR* class_name) override {
        *class_name = nullptr;
        if (!IsWindow(window)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        const std::wstring name = window_class(window);
        *class_name = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        return *class_name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentIsPassword(BOOL* is_password) override {
        if (!IsWindow(window)) {
            return ELEMENT_NOT_AVAILABLE;
        }
        *is_password = is_edit_window(window) && (window_style(window) & ES_PASSWORD) != 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentNativeWindowHandle(void** native) override {
        *native = window;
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
