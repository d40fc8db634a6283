/*
 * Reads lists kept one entry a line, and edits them while leaving the other lines as they are.
 * Reading and removing both reduce a line to its entry with entry_of, so what counts as the same
 * entry is decided in one place. An edit is set up by make_list_rewrite and carried forward by
 * rewrite_some_lines, in slices or, through edited_list_text, in one call; try_edit_list_file puts
 * the file access around that.
 */
#include "state/word_list_file.hpp"

#include "base/text_file.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

namespace pellix {

std::string entry_of(std::string_view line) {
    if (!unicode::is_valid_utf8(line)) {
        // The same answer as for a blank line, so callers skip both with one test for empty.
        return {};
    }
    return unicode::to_lower(unicode::trim_white_space(line));
}

namespace {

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
    // unique drops only equal neighbours, so the sort has to come first.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

ListRewrite make_list_rewrite(std::string text, std::span<const std::string> add,
                              std::span<const std::string> remove) {
    ListRewrite rewrite;
    rewrite.text = std::move(text);
    rewrite.owned.reserve(remove.size());
    for (const std::string& item : remove) {
        if (std::string entry = entry_of(item); !entry.empty()) {
            rewrite.owned.push_back(std::move(entry));
        }
    }
    rewrite.removed.reserve(rewrite.owned.size());
    // The keys are views into `owned`, so they are made only once it has stopped growing. Moving
    // the rewrite keeps them valid; a copy's keys would still point into the original.
    for (const std::string& entry : rewrite.owned) {
        rewrite.removed.insert_or_assign(entry, true);
    }
    for (const std::string& item : add) {
        if (std::string entry = entry_of(item); !entry.empty()) {
            rewrite.added += entry;
            rewrite.added += '\n';
        }
    }
    return rewrite;
}

bool rewrite_some_lines(ListRewrite& rewrite, std::size_t budget) {
    const std::string_view text = rewrite.text;
    if (rewrite.at == 0 && rewrite.out.empty()) {
        rewrite.out.reserve(text.size() + rewrite.added.size());
        // The mark stays with the first line, so a kept file keeps its bytes.
        rewrite.at = text.size() - without_byte_order_mark(text).size();
    }
    // `at` can be one past the end after a last line without LF ("a" leaves it at 2), where the
    // plain subtraction would wrap.
    const std::size_t left = rewrite.at < text.size() ? text.size() - rewrite.at : 0;
    // Comparing with what is left, before adding, keeps a huge budget from overflowing.
    const std::size_t stop = budget < left ? rewrite.at + budget : text.size();
    // The limit is tested only where a line starts, so a line once begun is finished: a budget of
    // 5 on "abc\ndef\nghi" does two lines and stops at 8. A budget of 0 makes no progress while
    // text remains.
    while (rewrite.at < text.size() && rewrite.at < stop) {
        const std::size_t end = std::min(text.find('\n', rewrite.at), text.size());
        const std::string_view line = text.substr(rewrite.at, end - rewrite.at);
        if (rewrite.removed.empty() || !rewrite.removed.contains(entry_of(line))) {
            // When the first line is taken out its mark goes too, as first_line is false from then
            // on.
            if (rewrite.out.empty() && rewrite.first_line) {
                rewrite.out += text.substr(0, text.size() - without_byte_order_mark(text).size());
            }
            rewrite.out += line;
            // A last line without LF gains one here, so an added entry starts on its own line.
            rewrite.out += '\n';
        }
        rewrite.first_line = false;
        rewrite.at = end + 1;
    }
    if (rewrite.at < text.size()) {
        return false;
    }
    rewrite.out += rewrite.added;
    // A further call after the end then adds nothing twice.
    rewrite.added.clear();
    return true;
}

std::string edited_list_text(std::string_view text, std::span<const std::string> add,
                             std::span<const std::string> remove) {
    ListRewrite rewrite = make_list_rewrite(std::string(text), add, remove);
    rewrite_some_lines(rewrite, text.size());
    return std::move(rewrite.out);
}

bool try_edit_list_file(const std::filesystem::path& file, std::span<const std::string> add,
                        std::span<const std::string> remove) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    // A missing file is no error here. A failed check must not pass for an empty list, or the
    // replacement would lose the lines already there.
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
    // A missing file is written even when the edited text is empty.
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
