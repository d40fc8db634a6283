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
        if (std::string word = learned_word_of(text.substr(0, end)); !word.empty()) {
            visit(std::move(word));
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

} // namespace

std::string learned_word_of(std::string_view line) {
    WordCheck check = check_user_word(line);
    return check.problem == WordProblem::None ? std::move(check.word) : std::string();
}

std::vector<std::string> sorted_learned_words(std::string_view text) {
    std::vector<std::string> words;
    for_each_learned_word(text, [&words](std::string word) { words.push_back(std::move(word)); });
    std::sort(words.begin(), words.end());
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
    std::string lines = ends_inside_a_line(file) ? "\n" : "";
    bool any = false;
    for (const std::string& word : words) {
        if (unicode::is_valid_utf8(word) && !word.empty()) {
            lines += unicode::to_lower(word);
            lines += '\n';
            any = true;
        }
    }
    return any ? append_file(file, lines) : std::error_code();
}

std::error_code append_learned_word(const std::filesystem::path& file, std::string_view word) {
    const std::string words[] = {std::string(word)};
    return append_learned_words(file, words);
}

std::string save_problem_text(std::error_code error) {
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
    return "the file could not be written (" + error.message() + ")";
}

} // namespace pellix
