#include "context/focus_context.hpp"

#include "context/secret_names.hpp"

namespace pellix {

bool is_blocked(const FocusAnswers& answers) {
    if (answers.password || names_a_secret(answers.automation_id) || names_a_secret(answers.name)) {
        return true;
    }
    // A read-only element shows text the user cannot change: typing over it
    // changes nothing, and an undo would then learn the typo. When the value
    // pattern cannot say, it is taken as read-only; text read through a range
    // of an element that cannot say is taken as no text.
    if (answers.read_only == true || (answers.has_value_pattern && !answers.read_only)) {
        return true;
    }
    if (answers.text_found && !(answers.text_from_range && !answers.read_only)) {
        return false;
    }
    return !(answers.control_type == EDIT_CONTROL_TYPE_ID && answers.has_value_pattern);
}

} // namespace pellix
