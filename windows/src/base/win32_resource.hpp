// One owning type per kind of Win32 handle, with its close function and its
// invalid value in the type: `unique_resource<T, close, invalid>` releases the
// handle once, in its destructor or on reset, and never releases the invalid
// value (null for most kinds; INVALID_HANDLE_VALUE for a file or a search).
// Closing keeps the thread's last error, so a failure read after the handle
// is gone is the call's own. Move-only. `com_ptr<T>` owns one reference to a
// COM interface. Scoped guards undo a paired call: `paint_scope`
// (BeginPaint), `selected_object` (SelectObject) and `com_apartment`
// (CoInitializeEx).
#pragma once

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <unknwn.h>

#include <utility>

namespace pellix {

namespace detail {
template <typename T> constexpr T null_value() noexcept {
    return T{};
}
// Not a constant expression (a cast from an integer), so a function.
inline HANDLE invalid_handle_value() noexcept {
    return INVALID_HANDLE_VALUE;
}
} // namespace detail

// `invalid` gives the value that owns nothing.
template <typename T, auto close, auto invalid = detail::null_value<T>> class unique_resource {
public:
    unique_resource() = default;
    explicit unique_resource(T value) noexcept : value_(value) {}
    unique_resource(const unique_resource&) = delete;
    unique_resource& operator=(const unique_resource&) = delete;
    unique_resource(unique_resource&& other) noexcept : value_(other.release()) {}
    unique_resource& operator=(unique_resource&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    ~unique_resource() { reset(); }

    T get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return value_ != invalid(); }
    T release() noexcept { return std::exchange(value_, invalid()); }
    void reset(T value = invalid()) noexcept {
        const T old = std::exchange(value_, value);
        if (old != invalid()) {
            const DWORD error = GetLastError();
            close(old);
            SetLastError(error);
        }
    }
    // For an out-parameter: releases what is held and gives the slot to fill.
    T* put() noexcept {
        reset();
        return &value_;
    }

private:
    T value_ = invalid();
};

namespace detail {
inline void close_handle(HANDLE h) noexcept {
    CloseHandle(h);
}
inline void close_hkey(HKEY h) noexcept {
    RegCloseKey(h);
}
inline void close_hhook(HHOOK h) noexcept {
    UnhookWindowsHookEx(h);
}
inline void close_win_event_hook(HWINEVENTHOOK h) noexcept {
    UnhookWinEvent(h);
}
inline void close_hmenu(HMENU h) noexcept {
    DestroyMenu(h);
}
inline void close_gdi_object(HGDIOBJ h) noexcept {
    DeleteObject(h);
}
inline void close_hfont(HFONT h) noexcept {
    DeleteObject(h);
}
inline void close_hbrush(HBRUSH h) noexcept {
    DeleteObject(h);
}
inline void close_hicon(HICON h) noexcept {
    DestroyIcon(h);
}
inline void close_hwnd(HWND h) noexcept {
    DestroyWindow(h);
}
inline void close_font_resource(HANDLE h) noexcept {
    RemoveFontMemResourceEx(h);
}
inline void free_local(HLOCAL h) noexcept {
    LocalFree(h);
}
inline void free_bstr(BSTR s) noexcept {
    SysFreeString(s);
}
inline void destroy_safearray(SAFEARRAY* a) noexcept {
    SafeArrayDestroy(a);
}
inline void free_co_task_memory(PWSTR p) noexcept {
    CoTaskMemFree(p);
}
} // namespace detail

// Null is invalid, as a process, thread or event handle fails.
using unique_handle = unique_resource<HANDLE, detail::close_handle>;
// INVALID_HANDLE_VALUE is invalid, as CreateFileW fails; null is not.
using unique_file = unique_resource<HANDLE, detail::close_handle, detail::invalid_handle_value>;
using unique_hkey = unique_resource<HKEY, detail::close_hkey>;
using unique_hhook = unique_resource<HHOOK, detail::close_hhook>;
using unique_win_event_hook = unique_resource<HWINEVENTHOOK, detail::close_win_event_hook>;
using unique_hmenu = unique_resource<HMENU, detail::close_hmenu>;
using unique_hfont = unique_resource<HFONT, detail::close_hfont>;
using unique_hbrush = unique_resource<HBRUSH, detail::close_hbrush>;
using unique_hicon = unique_resource<HICON, detail::close_hicon>; // not for shared icons
using unique_hwnd = unique_resource<HWND, detail::close_hwnd>;
using unique_font_resource = unique_resource<HANDLE, detail::close_font_resource>;
using unique_local = unique_resource<HLOCAL, detail::free_local>; // LocalAlloc'd memory
using unique_bstr = unique_resource<BSTR, detail::free_bstr>;     // a string a COM call handed over
using unique_safearray =
    unique_resource<SAFEARRAY*, detail::destroy_safearray>; // likewise an array
// A string the shell allocated with CoTaskMemAlloc (SHGetKnownFolderPath).
using unique_co_task_memory = unique_resource<PWSTR, detail::free_co_task_memory>;

// One reference to a COM interface: released once, in the destructor or on
// reset. Copies add a reference.
template <typename T> class com_ptr {
public:
    com_ptr() = default;
    // Takes over a reference the caller owns (an out-parameter's result).
    static com_ptr adopt(T* p) noexcept {
        com_ptr result;
        result.p_ = p;
        return result;
    }
    com_ptr(const com_ptr& other) noexcept : p_(other.p_) {
        if (p_) {
            p_->AddRef();
        }
    }
    com_ptr(com_ptr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    com_ptr& operator=(com_ptr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~com_ptr() { reset(); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void reset() noexcept {
        if (T* old = std::exchange(p_, nullptr)) {
            old->Release();
        }
    }
    // For an out-parameter: releases what is held and gives the slot to fill.
    T** put() noexcept {
        reset();
        return &p_;
    }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

private:
    T* p_ = nullptr;
};

// BeginPaint on construction, EndPaint on destruction. dc() is null when
// BeginPaint failed; EndPaint is still called, as the platform asks.
class paint_scope {
public:
    explicit paint_scope(HWND window) noexcept
        : window_(window), dc_(BeginPaint(window, &paint_)) {}
    paint_scope(const paint_scope&) = delete;
    paint_scope& operator=(const paint_scope&) = delete;
    ~paint_scope() { EndPaint(window_, &paint_); }

    HDC dc() const noexcept { return dc_; }
    const PAINTSTRUCT& paint() const noexcept { return paint_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Selects an object into a device context and selects the previous one back
// on destruction. A failed selection (null object, null result) restores nothing.
class selected_object {
public:
    selected_object(HDC dc, HGDIOBJ object) noexcept
        : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    selected_object(const selected_object&) = delete;
    selected_object& operator=(const selected_object&) = delete;
    ~selected_object() {
        if (previous_ && previous_ != HGDI_ERROR) {
            SelectObject(dc_, previous_);
        }
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// CoInitializeEx for the calling thread, undone on destruction when it
// succeeded (S_FALSE included: the count is per call). Objects of the
// apartment must be released before the guard goes.
class com_apartment {
public:
    explicit com_apartment(DWORD model) noexcept : result_(CoInitializeEx(nullptr, model)) {}
    com_apartment(const com_apartment&) = delete;
    com_apartment& operator=(const com_apartment&) = delete;
    ~com_apartment() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }

    HRESULT result() const noexcept { return result_; }
    bool entered() const noexcept { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

} // namespace pellix
