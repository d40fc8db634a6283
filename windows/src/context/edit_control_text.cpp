#include "context/edit_control_text.hpp"

#include "context/focus_context.hpp"
#include "pellix/unicode.hpp"

namespace pellix {

namespace {

// Whether `class_name` contains `lower_word` (ASCII lowercase) in any ASCII case.
bool contains_in_any_case(std::string_view class_name, std::string_view lower_word) {
    if (class_name.size() < lower_word.size()) {
        return false;
    }
    for (std::size_t start = 0; start + lower_word.size() <= class_name.size(); ++start) {
        bool same = true;
        for (std::size_t i = 0; i < lower_word.size() && same; ++i) {
            char c = class_name[start + i];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            same = c == lower_word[i];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// Where in `value` the caret at `offset` stands, for offsets that count a CR
// LF as one; nothing when it lies beyond the text.
std::optional<std::size_t> rich_edit_caret_index(std::u16string_view value, std::size_t offset) {
    std::size_t index = 0;
    for (std::size_t counted = 0; counted < offset; ++counted) {
        if (index >= value.size()) {
            return std::nullopt;
        }
        index += value.substr(index).starts_with(u"\r\n") ? 2 : 1;
    }
    return index;
}

} // namespace

bool is_edit_class_name(std::string_view class_name) {
    return contains_in_any_case(class_name, "edit");
}

bool is_rich_edit_class_name(std::string_view class_name) {
    return contains_in_any_case(class_name, "richedit");
}

std::optional<std::string> edit_control_text_before_caret(std::u16string_view value,
                                                          std::uint64_t selection, bool rich_edit) {
    if (value.size() > LARGEST_EDIT_TEXT) {
        return std::nullopt;
    }
    const std::size_t start_offset = selection & 0xFFFFU;
    const std::size_t end_offset = (selection >> 16U) & 0xFFFFU;
    if (start_offset != end_offset) {
        return std::nullopt;
    }
    const std::optional<std::size_t> caret =
        rich_edit ? rich_edit_caret_index(value, start_offset) : std::optional(start_offset);
    if (!caret || *caret > value.size()) {
        return std::nullopt;
    }
    const std::size_t start = *caret;
    const std::size_t length = static_cast<std::size_t>(CONTEXT_LENGTH);
    const std::size_t first = start > length ? start - length : 0;
    return unicode::utf16_to_utf8(value.substr(first, start - first));
}

} // namespace pellix
