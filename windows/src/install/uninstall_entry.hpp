// The entry in the list of installed programs: its key under HKEY_CURRENT_USER
// and the nine values an install writes, in the order they are written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pellix {

inline constexpr wchar_t UNINSTALL_KEY[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pellix";

// REG_SZ when the data is text (stored with its terminating NUL), REG_DWORD
// when it is a number.
struct RegistryValue {
    std::wstring name;
    std::variant<std::wstring, std::uint32_t> data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

std::vector<RegistryValue> uninstall_entry_values(std::wstring_view install_path,
                                                  std::wstring_view install_folder);

} // namespace pellix
