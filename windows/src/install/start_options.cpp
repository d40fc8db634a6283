/*
 * Turns the arguments into independent flags in one pass, so order and repeats don't matter and
 * conflicts are left to the caller.
 */
#include "install/start_options.hpp"

namespace pellix {

StartOptions parse_start_options(std::span<const std::wstring_view> arguments) {
    StartOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring_view argument = arguments[i];
        // Tested before the first argument is skipped, so --background counts even there.
        if (argument == L"--background") {
            options.background = true;
        }
        if (i == 0) {
            continue;
        }
        if (argument == L"--uninstall") {
            options.uninstall = true;
        } else if (argument == L"--portable") {
            options.portable = true;
        } else if (argument == L"--silent") {
            options.silent = true;
        }
    }
    return options;
}

} // namespace pellix
