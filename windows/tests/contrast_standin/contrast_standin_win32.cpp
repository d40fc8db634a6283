// pellix-contrast-standin.dll: loaded into a running program by the window
// probe, it points the program's imports of SystemParametersInfoW and
// GetSysColor at functions that, while the event "Local\PellixTestHighContrast"
// is set, answer SPI_GETHIGHCONTRAST with high contrast on and give the
// colours of a black high-contrast theme, passing every other call on. Wine
// keeps high contrast off whatever it is told, and the system colours one
// process sets do not reach another; Windows needs none of this. Test code only.
#include <windows.h>

namespace {

constexpr wchar_t HIGH_CONTRAST_EVENT[] = L"Local\\PellixTestHighContrast";

using SystemParametersInfoFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT);
using GetSysColorFunction = DWORD(WINAPI*)(int);
SystemParametersInfoFunction real_system_parameters_info = nullptr;
GetSysColorFunction real_get_sys_color = nullptr;
HANDLE high_contrast_event = nullptr; // held for the process's life, so the state lasts

bool high_contrast_set() {
    return WaitForSingleObject(high_contrast_event, 0) == WAIT_OBJECT_0;
}

// "High Contrast Black": white text on black, yellow links, black buttons.
DWORD WINAPI get_sys_color(int index) {
    if (high_contrast_set()) {
        switch (index) {
        case COLOR_WINDOW:
        case COLOR_BTNFACE:
            return RGB(0, 0, 0);
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
            return RGB(0xFF, 0xFF, 0xFF);
        case COLOR_HOTLIGHT:
            return RGB(0xFF, 0xFF, 0);
        default:
            break;
        }
    }
    return real_get_sys_color(index);
}

BOOL WINAPI system_parameters_info(UINT action, UINT parameter, PVOID data, UINT flags) {
    if (action == SPI_GETHIGHCONTRAST && data != nullptr && high_contrast_set()) {
        auto* contrast = static_cast<HIGHCONTRASTW*>(data);
        if (contrast->cbSize != sizeof(HIGHCONTRASTW)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        contrast->dwFlags = HCF_HIGHCONTRASTON | HCF_AVAILABLE;
        contrast->lpszDefaultScheme = nullptr;
        return TRUE;
    }
    return real_system_parameters_info(action, parameter, data, flags);
}

// Replaces every slot of the main module's import table that holds `from`.
bool patch_imports(void* from, void* to) {
    auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return false;
    }
    bool patched = false;
    for (auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
             slot->u1.Function != 0; ++slot) {
            if (reinterpret_cast<void*>(slot->u1.Function) != from) {
                continue;
            }
            DWORD old = 0;
            if (VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE,
                               &old)) {
                slot->u1.Function = reinterpret_cast<ULONG_PTR>(to);
                VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), old, &old);
                patched = true;
            }
        }
    }
    return patched;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    real_system_parameters_info = reinterpret_cast<SystemParametersInfoFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SystemParametersInfoW")));
    real_get_sys_color = reinterpret_cast<GetSysColorFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetSysColor")));
    high_contrast_event = CreateEventW(nullptr, TRUE, FALSE, HIGH_CONTRAST_EVENT);
    if (!real_system_parameters_info || !real_get_sys_color || !high_contrast_event) {
        return FALSE;
    }
    const bool asked = patch_imports(reinterpret_cast<void*>(real_system_parameters_info),
                                     reinterpret_cast<void*>(&system_parameters_info));
    const bool coloured = patch_imports(reinterpret_cast<void*>(real_get_sys_color),
                                        reinterpret_cast<void*>(&get_sys_color));
    return asked && coloured ? TRUE : FALSE;
}
