// File: context/focus_context.cpp
#include "context/focus_context.hpp"

#include <array>
#include <cstddef>

namespace pellix {

namespace {

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool contains_ignoring_case(std::string_view text, std::string_view lower_word) {
    if (lower_word.size() > text.size()) {
        return false;
    }
    for (std::size_t start = 0; start + lower_word.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < lower_word.size() && ascii_lower(text[start + i]) == lower_word[i]) {
            ++i;
        }
        if (i == lower_word.size()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool names_a_secret(std::string_view text) {
    constexpr std::array<std::string_view, 3> SECRET_WORDS = {"password", "passcode", "pin code"};
    for (std::string_view word : SECRET_WORDS) {
        if (contains_ignoring_case(text, word)) {
            return true;
        }
    }
    return false;
}

bool is_blocked(const FocusAnswers& answers) {
    if (answers.password || names_a_secret(answers.automation_id) || names_a_secret(answers.name)) {
        return true;
    }
    // A read-only element shows text the user cannot change: typing over it
    // changes nothing, and an undo would then learn the typo. When the value
    // pattern cannot say, it is taken as read-only.
    if (answers.has_value_pattern && answers.read_only != false) {
        return true;
    }
    if (answers.text_found) {
        return false;
    }
    return !(answers.control_type == EDIT_CONTROL_TYPE_ID && answers.has_value_pattern);
}

} // namespace pellix
