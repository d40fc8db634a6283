// The full path of the running executable.
#pragma once

#include <optional>
#include <string>

namespace pellix {

// GetModuleFileNameW for paths of any length; nothing when it fails.
std::optional<std::wstring> running_executable_path();

} // namespace pellix
