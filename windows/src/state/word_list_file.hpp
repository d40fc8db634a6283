// The two lists the user keeps of what Pellix leaves alone, one entry a line:
// the learned words ("learned.txt") and the applications ("apps.txt"). Both
// are read alike (a byte-order mark ignored, LF or CR LF, Unicode white space
// trimmed, a line that is not UTF-8 skipped alone, entries lowercased) and
// changed alike: the whole file is replaced by rename, every line not taken
// out is kept byte for byte (damaged ones too), new entries go at the end.
#pragma once

#include "pellix/string_map.hpp"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

// The entry a raw line (without its LF) stands for: trimmed and lowercased;
// empty for a blank or damaged line.
std::string entry_of(std::string_view line);

// The entries of a file's text in file order, lowercased, duplicates kept.
std::vector<std::string> list_entries(std::string_view text);

// The same, sorted and without duplicates: what the window lists.
std::vector<std::string> sorted_list_entries(std::string_view text);

// `text` less the lines whose entry is one of `remove` (compared
// lowercased), then one line for each of `add`, lowercased.
std::string edited_list_text(std::string_view text, std::span<const std::string> add,
                             std::span<const std::string> remove);

// edited_list_text a slice at a time, for a file too large to rewrite
// between two keys: rewrite_some_lines until it says done, then `out` holds
// the new text.
struct ListRewrite {
    std::string text; // the file as read
    // The entries to take out: views into `owned`, or into strings the caller
    // keeps alive until the rewrite is done. One flat table, so that even a
    // million entries are made and freed at once.
    StringMap<bool> removed;
    std::vector<std::string> owned;
    std::string added;      // lines to add at the end, each ended by LF
    std::size_t at = 0;     // bytes of `text` done
    bool first_line = true; // `at` is still at the first line
    std::string out;
};
ListRewrite make_list_rewrite(std::string text, std::span<const std::string> add,
                              std::span<const std::string> remove);
// Takes lines of about `budget` bytes further; true once the whole text is done.
bool rewrite_some_lines(ListRewrite& rewrite, std::size_t budget);

// Applies edited_list_text to `file` (missing: empty) and replaces it by
// rename. False, and the file untouched, when it could not be read or
// written; an edit that changes nothing writes nothing.
bool try_edit_list_file(const std::filesystem::path& file, std::span<const std::string> add,
                        std::span<const std::string> remove);

// Whether `name` is in `sorted` (a sorted_list_entries result).
bool is_listed(std::span<const std::string> sorted, std::string_view name);

} // namespace pellix
