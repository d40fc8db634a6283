// The count of corrections in effect: loaded at start-up, changed only by the
// worker, shown by the user interface. Relaxed atomic loads and stores; there is
// one writer at any time, so no read-modify-write is needed.
// Also the statistics file that keeps it ("fixed=N\n") and its display text.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pellix {

inline std::atomic<std::uint64_t> fix_count{0};

// The count in a statistics file's text: after trimming, "fixed=" then an
// optional "+" and one or more ASCII digits, nothing else. Anything else, and a
// value that does not fit in 64 bits, gives 0. A byte-order mark at the start is
// ignored.
std::uint64_t parse_fix_count(std::string_view text);

// Reads stats.txt in `folder` into fix_count (0 when missing or malformed).
void load_fix_count(const std::filesystem::path& folder);
void load_fix_count(); // in data_folder()

// Replaces stats.txt in `folder` with "fixed=<count>\n". Failures are ignored.
void save_fix_count(const std::filesystem::path& folder, std::uint64_t count);
void save_fix_count(std::uint64_t count); // in data_folder() at the moment of the call

struct FixCountText {
    std::string count;  // decimal digits grouped by commas: "1,234"
    std::string phrase; // "word fixed so far" for exactly 1, else "words fixed so far"
};

FixCountText fix_count_text(std::uint64_t count);
FixCountText fix_count_text(); // from the current fix_count

} // namespace pellix
