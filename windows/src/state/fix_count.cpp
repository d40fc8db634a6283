/*
 * Converts the correction count between the shared atomic, its one-line statistics file and the
 * display text. Loading parses the file and stores the result in the atomic; saving writes the
 * number its caller passes and does not read the atomic. Text that cannot be read or parsed counts
 * as 0, so loading always leaves a defined value.
 */
#include "state/fix_count.hpp"

#include "base/data_folder.hpp"
#include "base/grouped_digits.hpp"
#include "base/text_file.hpp"

#include "pellix/unicode.hpp"

#include <limits>
#include <optional>

namespace pellix {

std::uint64_t parse_fix_count(std::string_view text) {
    constexpr std::string_view KEY = "fixed=";
    std::string_view rest = unicode::trim_white_space(without_byte_order_mark(text));
    if (!rest.starts_with(KEY)) {
        return 0;
    }
    rest.remove_prefix(KEY.size());
    if (rest.starts_with('+')) {
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return 0;
    }
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9') {
            return 0;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. With value
        // 1844674407370955161 a next digit 5 still fits and gives the 64-bit maximum, while a 6
        // lowers the limit to 1844674407370955160 and is rejected.
        if (value > (MAX - digit) / 10) {
            return 0;
        }
        value = value * 10 + digit;
    }
    return value;
}

void load_fix_count(const std::filesystem::path& folder) {
    const std::optional<std::string> text = try_read_text_file(folder / STATS_FILE_NAME);
    fix_count.store(text ? parse_fix_count(*text) : 0, std::memory_order_relaxed);
}

void load_fix_count() {
    load_fix_count(data_folder());
}

void save_fix_count(const std::filesystem::path& folder, std::uint64_t count) {
    try_replace_file(folder / STATS_FILE_NAME, "fixed=" + std::to_string(count) + "\n");
}

void save_fix_count(std::uint64_t count) {
    save_fix_count(data_folder(), count);
}

FixCountText fix_count_text(std::uint64_t count) {
    FixCountText text;
    text.count = grouped_digits(count);
    text.phrase = count == 1 ? "word fixed so far" : "words fixed so far";
    return text;
}

FixCountText fix_count_text() {
    return fix_count_text(fix_count.load(std::memory_order_relaxed));
}

} // namespace pellix
