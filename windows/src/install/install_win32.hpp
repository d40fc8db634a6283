// File: install/install_win32.hpp
// Self-install and uninstall for the current user, and the start-up hand-over.
#pragma once

#include "main/start_options.hpp"

#include <filesystem>
#include <optional>

namespace pellix {

// Returns when start-up is to go on (portable, or this is the installed copy);
// otherwise uninstalls or installs and ends the process with its exit code.
void run_install_or_uninstall(const StartOptions& options);

// The installed executable: %LOCALAPPDATA%\Programs\Pellix\Pellix.exe.
std::optional<std::filesystem::path> installed_executable_path();

// True when both paths name the same existing file.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace pellix
