/*
 * Builds the entry's values as plain data from the two install paths and the product constants;
 * writing them to the registry is left to the caller.
 */
#include "install/uninstall_entry.hpp"

#include "base/product_info.hpp"

namespace pellix {

std::vector<RegistryValue> uninstall_entry_values(std::wstring_view install_path,
                                                  std::wstring_view install_folder) {
    const std::wstring path(install_path);
    // The path can hold spaces, for instance from a user name, and unquoted it could be split
    // before the switches.
    const std::wstring quoted = L"\"" + path + L"\"";
    return {
        {L"DisplayName", std::wstring(PRODUCT_NAME)},
        {L"DisplayVersion", std::wstring(PRODUCT_VERSION)},
        {L"Publisher", std::wstring(PRODUCT_PUBLISHER)},
        {L"DisplayIcon", path + L",0"},
        {L"InstallLocation", std::wstring(install_folder)},
        {L"UninstallString", quoted + L" --uninstall"},
        {L"QuietUninstallString", quoted + L" --uninstall --silent"},
        {L"NoModify", std::uint32_t{1}},
        {L"NoRepair", std::uint32_t{1}},
    };
}

} // namespace pellix
