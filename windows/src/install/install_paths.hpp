// Where an install puts its files, built from the user's profile folders
// (LOCALAPPDATA and APPDATA) with backslashes, and the path comparisons the
// install and uninstall procedures rely on. Windows paths as UTF-16 text, so
// the rules are the same on every build host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

// Each location is absent when the variable it is built from does not name a
// usable profile folder (see profile_folder).
struct InstallLocations {
    std::optional<std::wstring> install_path;   // <LOCALAPPDATA>\Programs\Pellix\Pellix.exe
    std::optional<std::wstring> install_folder; // <LOCALAPPDATA>\Programs\Pellix
    std::optional<std::wstring> shortcut_path;  // <APPDATA>\...\Start Menu\Programs\Pellix.lnk
    std::optional<std::wstring> data_folder;    // <APPDATA>\Pellix
};

// The folder an environment value names, without trailing separators; nothing
// when the value is empty, relative, a bare drive or share root, or holds a
// "." or ".." component. Nothing is ever built on, or removed from, anything
// else: a relative value would resolve against the current directory.
std::optional<std::wstring> profile_folder(std::wstring_view value);

InstallLocations install_locations(std::wstring_view localappdata, std::wstring_view appdata);

// Why an install cannot go ahead with these values (the variable that is
// unusable), or nothing when every location an install writes is known.
std::optional<std::wstring> missing_location_reason(std::wstring_view localappdata,
                                                    std::wstring_view appdata);

// The non-empty components between backslashes or slashes, as they stand.
std::vector<std::wstring_view> path_components(std::wstring_view path);

// True when the folder's components lead the file's components, compared
// plainly and case-sensitively (no canonicalisation).
bool is_inside_folder(std::wstring_view file, std::wstring_view folder);

} // namespace pellix
