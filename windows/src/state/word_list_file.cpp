#include "state/word_list_file.hpp"

#include "base/text_file.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace pellix {

namespace {

// The entry a raw line (without its LF) stands for; empty for a blank or
// damaged line.
std::string entry_of(std::string_view line) {
    if (!unicode::is_valid_utf8(line)) {
        return {};
    }
    return unicode::to_lower(unicode::trim_white_space(line));
}

template <class Visit> void for_each_line(std::string_view text, Visit visit) {
    text = without_byte_order_mark(text);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        visit(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

} // namespace

std::vector<std::string> list_entries(std::string_view text) {
    std::vector<std::string> entries;
    for_each_line(text, [&entries](std::string_view line) {
        if (std::string entry = entry_of(line); !entry.empty()) {
            entries.push_back(std::move(entry));
        }
    });
    return entries;
}

std::vector<std::string> sorted_list_entries(std::string_view text) {
    std::vector<std::string> entries = list_entries(text);
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

std::string edited_list_text(std::string_view text, std::span<const std::string> add,
                             std::span<const std::string> remove) {
    std::unordered_set<std::string> removed;
    for (const std::string& item : remove) {
        if (std::string entry = entry_of(item); !entry.empty()) {
            removed.insert(std::move(entry));
        }
    }
    std::string out;
    out.reserve(text.size() + add.size() * 16);
    // The mark stays with the first line, so a kept file keeps its bytes.
    const std::string_view mark =
        text.substr(0, text.size() - without_byte_order_mark(text).size());
    bool first = true;
    for_each_line(text, [&](std::string_view line) {
        if (removed.empty() || !removed.contains(entry_of(line))) {
            if (first) {
                out += mark;
            }
            out += line;
            out += '\n';
        }
        first = false;
    });
    for (const std::string& item : add) {
        if (std::string entry = entry_of(item); !entry.empty()) {
            out += entry;
            out += '\n';
        }
    }
    return out;
}

bool try_edit_list_file(const std::filesystem::path& file, std::span<const std::string> add,
                        std::span<const std::string> remove) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    if (error) {
        return false;
    }
    std::string text;
    if (exists) {
        std::optional<std::string> read = try_read_file(file);
        if (!read) {
            return false;
        }
        text = std::move(*read);
    }
    const std::string edited = edited_list_text(text, add, remove);
    if (exists && edited == text) {
        return true;
    }
    return try_replace_file(file, edited);
}

bool is_listed(std::span<const std::string> sorted, std::string_view name) {
    return std::binary_search(sorted.begin(), sorted.end(), name,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

} // namespace pellix
