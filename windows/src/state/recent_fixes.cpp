/*
 * Keeps the newest fixes at the front of a bounded deque, with each access under its mutex. Adding
 * or withdrawing a fix raises the change count, so a reader can compare counts before copying the
 * list.
 */
#include "state/recent_fixes.hpp"

#include <utility>

namespace pellix {

RecentFixes recent_fixes;

void record_fix(RecentFixes& fixes, RecentFix fix) {
    std::lock_guard lock(fixes.mutex);
    fixes.newest_first.push_front(std::move(fix));
    if (fixes.newest_first.size() > RECENT_FIX_LIMIT) {
        fixes.newest_first.pop_back();
    }
    ++fixes.changes;
}

void withdraw_fix(RecentFixes& fixes, const std::string& typed, const std::string& fix) {
    std::lock_guard lock(fixes.mutex);
    // Only the front is compared: an equal fix further back stays, and a mismatch leaves the
    // change count alone.
    if (!fixes.newest_first.empty() && fixes.newest_first.front().typed == typed &&
        fixes.newest_first.front().fix == fix) {
        fixes.newest_first.pop_front();
        ++fixes.changes;
    }
}

std::vector<RecentFix> recent_fix_list(const RecentFixes& fixes) {
    std::lock_guard lock(fixes.mutex);
    return {fixes.newest_first.begin(), fixes.newest_first.end()};
}

std::uint64_t recent_fix_changes(const RecentFixes& fixes) {
    std::lock_guard lock(fixes.mutex);
    return fixes.changes;
}

} // namespace pellix
