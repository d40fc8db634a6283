// File: install/install_win32.cpp
// Placeholder until install and uninstall are built: start-up always goes on.
#include "install/install_win32.hpp"

namespace pellix {

void run_install_or_uninstall(const StartOptions&) {}
std::optional<std::filesystem::path> installed_executable_path() {
    return std::nullopt;
}
bool same_file(const std::filesystem::path&, const std::filesystem::path&) {
    return false;
}

} // namespace pellix
