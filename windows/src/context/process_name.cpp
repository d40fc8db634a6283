/*
 * Cuts the path behind its last backslash and lowercases the rest; a path that ends in a backslash
 * leaves nothing.
 */
#include "context/process_name.hpp"

#include "pellix/unicode.hpp"

namespace pellix {

std::string process_name_from_image_path(std::string_view utf8_path) {
    const std::size_t slash = utf8_path.rfind('\\');
    if (slash != std::string_view::npos) {
        utf8_path.remove_prefix(slash + 1);
    }
    return unicode::to_lower(utf8_path);
}

} // namespace pellix
