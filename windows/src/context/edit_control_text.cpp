#include "context/edit_control_text.hpp"

#include "context/focus_context.hpp"
#include "pellix/unicode.hpp"

namespace pellix {

bool is_edit_class_name(std::string_view class_name) {
    constexpr std::string_view EDIT = "edit";
    if (class_name.size() < EDIT.size()) {
        return false;
    }
    for (std::size_t start = 0; start + EDIT.size() <= class_name.size(); ++start) {
        bool same = true;
        for (std::size_t i = 0; i < EDIT.size() && same; ++i) {
            char c = class_name[start + i];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            same = c == EDIT[i];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> edit_control_text_before_caret(std::u16string_view value,
                                                          std::uint64_t selection) {
    if (value.size() > LARGEST_EDIT_TEXT) {
        return std::nullopt;
    }
    const std::size_t start = selection & 0xFFFFU;
    const std::size_t end = (selection >> 16U) & 0xFFFFU;
    if (start != end || start > value.size()) {
        return std::nullopt;
    }
    const std::size_t length = static_cast<std::size_t>(CONTEXT_LENGTH);
    const std::size_t first = start > length ? start - length : 0;
    return unicode::utf16_to_utf8(value.substr(first, start - first));
}

} // namespace pellix
