#include "context/excluded_processes.hpp"

#include <algorithm>

namespace pellix {

bool is_excluded_process(std::string_view process_name) {
    if (process_name.empty()) {
        return false;
    }
    const auto listed = [process_name](const auto& list) {
        return std::find(list.begin(), list.end(), process_name) != list.end();
    };
    return listed(CODE_TOOL_PROCESSES) || listed(DOCUMENT_APP_PROCESSES);
}

} // namespace pellix
