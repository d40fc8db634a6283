// The name the exclusion lists are matched against, from a process image path.
#pragma once

#include <string>
#include <string_view>

namespace pellix {

// The part after the last backslash (the whole path if there is none), with
// full Unicode lowercasing: "C:\\Program Files\\VS\\Code.exe" gives "code.exe".
std::string process_name_from_image_path(std::string_view utf8_path);

} // namespace pellix
