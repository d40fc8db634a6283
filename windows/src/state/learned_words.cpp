/*
 * Reads, lists and extends the learned-words file. Listing and teaching share one line walker and
 * one test of a line, so the same text gives both the same words. Appending lowercases the words
 * and joins them into one block for a single write, first checking how the file ends. Repeated
 * words are not looked for when appending; only the sorted list drops them.
 */
#include "state/learned_words.hpp"

#include "base/text_file.hpp"
#include "state/user_word.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

namespace pellix {
namespace {

// A file edited by hand may end inside a line; a word appended to it must not
// be glued to that line's last word.
bool ends_inside_a_line(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The file is opened at its end, so tellg gives its size. An empty file has no last byte to
    // step back to, and one that cannot be opened counts as not ending inside a line.
    if (!in || in.tellg() <= 0) {
        return false;
    }
    in.seekg(-1, std::ios::end);
    char last = '\n';
    in.get(last);
    return last != '\n';
}

template <class Visit> void for_each_learned_word(std::string_view text, Visit visit) {
    text = without_byte_order_mark(text);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further LF, end is npos and substr takes the whole rest, so a last line
        // lacking its line end is still visited.
        if (std::string word = learned_word_of(text.substr(0, end)); !word.empty()) {
            visit(std::move(word));
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

} // namespace

std::string learned_word_of(std::string_view line) {
    // The common line, a word of ASCII letters and a CR or nothing after it,
    // without the full check's decoding: a file of a million lines opens the
    // words window twice as fast.
    const std::string_view word = line.substr(0, line.find_last_not_of("\r") + 1);
    // Only a shortcut: an apostrophe, a space, a non-ASCII byte or too great a length sends the
    // line on to check_user_word, which decides. "Hello\r" is settled here as "hello".
    if (!word.empty() && word.size() <= LONGEST_USER_WORD &&
        std::all_of(word.begin(), word.end(),
                    [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); })) {
        std::string lower(word);
        for (char& c : lower) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return lower;
    }
    WordCheck check = check_user_word(line);
    return check.problem == WordProblem::None ? std::move(check.word) : std::string();
}

std::vector<std::string> sorted_learned_words(std::string_view text) {
    std::vector<std::string> words;
    for_each_learned_word(text, [&words](std::string word) { words.push_back(std::move(word)); });
    std::sort(words.begin(), words.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

void read_learned_words(Engine& engine, const std::filesystem::path& file) {
    // Read as bytes: a damaged line is skipped by itself, not the whole file.
    if (const std::optional<std::string> text = try_read_file(file)) {
        for_each_learned_word(*text,
                              [&engine](const std::string& word) { learn_word(engine, word); });
    }
}

std::error_code append_learned_words(const std::filesystem::path& file,
                                     std::span<const std::string> words) {
    std::string lines;
    for (const std::string& word : words) {
        if (unicode::is_valid_utf8(word) && !word.empty()) {
            lines += unicode::to_lower(word);
            lines += '\n';
        }
    }
    return append_learned_lines(file, lines);
}

std::error_code append_learned_lines(const std::filesystem::path& file, std::string_view lines) {
    if (lines.empty()) {
        return {};
    }
    // For a file ending in "abc", appending "def\n" writes "\ndef\n" in one call, so the separator
    // and the words are not split over two writes.
    if (ends_inside_a_line(file)) {
        std::string on_a_new_line(1, '\n');
        on_a_new_line += lines;
        return append_file(file, on_a_new_line);
    }
    return append_file(file, lines);
}

std::optional<std::string> read_learned_file(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file gives false with no error set, which counts as empty text. When the check
    // itself fails, the read below decides, so an unreachable file is not taken for an empty one.
    if (!std::filesystem::exists(file, error) && !error) {
        return std::string();
    }
    return try_read_file(file);
}

std::error_code append_learned_word(const std::filesystem::path& file, std::string_view word) {
    const std::string words[] = {std::string(word)};
    return append_learned_words(file, words);
}

std::string save_problem_text(std::error_code error) {
    // The portable condition lets system-specific codes be compared with std::errc values; a
    // Windows access-denied code, for instance, matches permission_denied.
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::no_space_on_device || condition == std::errc::file_too_large) {
        return "the disk is full or the file has reached its size limit";
    }
    if (condition == std::errc::permission_denied ||
        condition == std::errc::operation_not_permitted ||
        condition == std::errc::read_only_file_system) {
        return "Windows refused access to the file (it may be read-only or in use)";
    }
    if (condition == std::errc::no_such_file_or_directory) {
        return "its folder is missing";
    }
    if (condition == std::errc::io_error) {
        return "the file could not be read or written";
    }
    return "the file could not be written (" + error.message() + ")";
}

} // namespace pellix
