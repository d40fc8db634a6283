/*
 * Turns the two profile variables into install locations by working on their text alone, without
 * asking the file system. profile_folder is the gate: install_locations builds only on values it
 * accepts, and missing_location_reason puts the same values through it to name the first one
 * refused. path_components does the splitting for that check and for is_inside_folder.
 */
#include "install/install_paths.hpp"

#include <algorithm>
#include <cstddef>

namespace pellix {
namespace {

constexpr std::wstring_view INSTALL_SUBFOLDER = L"Programs\\Pellix";
constexpr std::wstring_view EXECUTABLE_NAME = L"Pellix.exe";
constexpr std::wstring_view SHORTCUT_SUBPATH =
    L"Microsoft\\Windows\\Start Menu\\Programs\\Pellix.lnk";
constexpr std::wstring_view DATA_SUBFOLDER = L"Pellix";

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool is_ascii_letter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// How many leading components form the root: one for "C:\", two for the
// server and share of "\\server\share"; nothing for a path that is not absolute.
std::optional<std::size_t> root_components(std::wstring_view path) {
    // The separator after the colon is required: C:Users would resolve against the current
    // directory of drive C.
    if (path.size() >= 3 && is_ascii_letter(path[0]) && path[1] == L':' && is_separator(path[2])) {
        return 1;
    }
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        return 2;
    }
    return std::nullopt;
}

std::wstring joined(std::wstring_view folder, std::wstring_view rest) {
    std::wstring path(folder);
    path += L'\\';
    path += rest;
    return path;
}

} // namespace

std::vector<std::wstring_view> path_components(std::wstring_view path) {
    std::vector<std::wstring_view> components;
    std::size_t start = 0;
    while (start < path.size()) {
        const auto end = std::find_if(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(),
                                      is_separator) -
                         path.begin();
        const auto stop = static_cast<std::size_t>(end);
        // Neighbouring separators leave an empty stretch that is skipped, so \\server\share splits
        // into just server and share. The views point into the caller's text, which must outlive
        // them.
        if (stop > start) {
            components.push_back(path.substr(start, stop - start));
        }
        start = stop + 1;
    }
    return components;
}

std::optional<std::wstring> profile_folder(std::wstring_view value) {
    const std::optional<std::size_t> root = root_components(value);
    if (!root) {
        return std::nullopt;
    }
    const std::vector<std::wstring_view> components = path_components(value);
    if (components.size() <= *root) {
        return std::nullopt;
    }
    // A UNC root needs both its server and its share to be real names.
    if (*root == 2 && (components[0] == L"." || components[0] == L"?")) {
        // Refuses paths such as \\?\C:\Users, whose first component is the ? and not a server.
        return std::nullopt;
    }
    for (std::size_t i = *root; i < components.size(); ++i) {
        if (components[i] == L"." || components[i] == L"..") {
            return std::nullopt;
        }
    }
    while (!value.empty() && is_separator(value.back())) {
        value.remove_suffix(1);
    }
    return std::wstring(value);
}

InstallLocations install_locations(std::wstring_view localappdata, std::wstring_view appdata) {
    InstallLocations locations;
    if (const auto local = profile_folder(localappdata)) {
        locations.install_folder = joined(*local, INSTALL_SUBFOLDER);
        locations.install_path = joined(*locations.install_folder, EXECUTABLE_NAME);
    }
    if (const auto roaming = profile_folder(appdata)) {
        locations.shortcut_path = joined(*roaming, SHORTCUT_SUBPATH);
        locations.data_folder = joined(*roaming, DATA_SUBFOLDER);
    }
    return locations;
}

std::optional<std::wstring> missing_location_reason(std::wstring_view localappdata,
                                                    std::wstring_view appdata) {
    const auto unusable = [](std::wstring_view name, std::wstring_view value) {
        std::wstring reason = L"the environment variable ";
        reason += name;
        reason += value.empty() ? L" is not set." : L" does not name an absolute folder.";
        return reason;
    };
    if (!profile_folder(localappdata)) {
        return unusable(L"LOCALAPPDATA", localappdata);
    }
    if (!profile_folder(appdata)) {
        return unusable(L"APPDATA", appdata);
    }
    return std::nullopt;
}

bool is_inside_folder(std::wstring_view file, std::wstring_view folder) {
    const std::vector<std::wstring_view> file_parts = path_components(file);
    const std::vector<std::wstring_view> folder_parts = path_components(folder);
    // An empty folder would lead every path, so it counts as holding nothing. The size check must
    // come before std::equal, which reads as many file parts as the folder has. Whole components
    // are compared, so C:\Pellix2\a.exe is not inside C:\Pellix, while a path equal to the folder
    // is.
    return !folder_parts.empty() && folder_parts.size() <= file_parts.size() &&
           std::equal(folder_parts.begin(), folder_parts.end(), file_parts.begin());
}

} // namespace pellix
