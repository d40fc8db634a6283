// The command-line options of Pellix.exe. An option counts only when a whole
// argument equals it exactly (case-sensitive); other arguments are ignored.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace pellix {

struct StartOptions {
    bool uninstall = false;  // wins over every other option
    bool portable = false;   // run from where the executable is, never install
    bool silent = false;     // no message boxes in install and uninstall
    bool background = false; // no settings window at the end of start-up
};

// `arguments` are all arguments, the program path first. "--uninstall",
// "--portable" and "--silent" are looked for after the program path,
// "--background" among all of them.
StartOptions parse_start_options(std::span<const std::wstring_view> arguments);

} // namespace pellix
