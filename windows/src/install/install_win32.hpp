// Self-install and uninstall for the current user, and the start-up hand-over.
#pragma once

#include "install/start_options.hpp"

#include <filesystem>
#include <optional>

namespace pellix {

// Returns when start-up is to go on (portable, or this is the installed copy);
// otherwise uninstalls or installs and ends the process with its exit code.
void run_install_or_uninstall(const StartOptions& options);

// The installed executable: %LOCALAPPDATA%\Programs\Pellix\Pellix.exe; nothing
// when LOCALAPPDATA does not name an absolute folder.
std::optional<std::filesystem::path> installed_executable_path();

// True when both paths name the same existing file: the final paths the file
// system reports for open handles to them agree component by component.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Asks a running instance (its "PellixTray" window) to close and gives it up
// to 5.3 seconds to do so; returns at once when none runs. Never fails; true
// when an instance was running and was asked to close.
bool close_running_instance();

} // namespace pellix
