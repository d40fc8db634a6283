#include "state/learned_words.hpp"

#include "base/text_file.hpp"

#include "pellix/unicode.hpp"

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

} // namespace

void read_learned_words(Engine& engine, const std::filesystem::path& file) {
    // Read as bytes: a damaged line is skipped by itself, not the whole file.
    if (const std::optional<std::string> text = try_read_file(file)) {
        learn_words(engine, *text);
    }
}

void append_learned_word(const std::filesystem::path& file, std::string_view word) {
    if (!unicode::is_valid_utf8(word)) {
        return;
    }
    const std::string line = unicode::to_lower(word) + "\n";
    try_append_file(file, ends_inside_a_line(file) ? "\n" + line : line);
}

} // namespace pellix
