// File: context/focus_context.cpp
#include "context/focus_context.hpp"

namespace pellix {

bool is_blocked(const FocusAnswers& answers) {
    if (answers.password) {
        return true;
    }
    if (answers.text_found) {
        return false;
    }
    const bool editable_edit_control = answers.control_type == EDIT_CONTROL_TYPE_ID &&
                                       answers.has_value_pattern && answers.read_only == false;
    return !editable_edit_control;
}

} // namespace pellix
