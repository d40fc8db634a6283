// The last fixes of this run, for the window that lists them: typed word,
// fix, application and time. Kept in memory only and never written anywhere,
// since a record of typed words on disk is what a keylogger keeps. The worker
// records, the UI thread reads; a small ring under one lock is all they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace pellix {

inline constexpr std::size_t RECENT_FIX_LIMIT = 20;

struct RecentFix {
    std::string typed;        // the word as typed, without its ending character
    std::string fix;          // what it became
    std::string application;  // lowercase image name; empty when unknown
    std::int64_t unix_ms = 0; // when, in milliseconds since 1970 (UTC)
};

struct RecentFixes {
    mutable std::mutex mutex;
    std::deque<RecentFix> newest_first;
    std::uint64_t changes = 0; // goes up with every change, for a cheap "anything new?"
};

// Puts the fix first; the oldest goes once there are more than RECENT_FIX_LIMIT.
void record_fix(RecentFixes& fixes, RecentFix fix);

// Takes out the newest fix when it is this one (it was undone at once).
void withdraw_fix(RecentFixes& fixes, const std::string& typed, const std::string& fix);

// A copy, newest first.
std::vector<RecentFix> recent_fix_list(const RecentFixes& fixes);

std::uint64_t recent_fix_changes(const RecentFixes& fixes);

// The program's ring.
extern RecentFixes recent_fixes;

} // namespace pellix
