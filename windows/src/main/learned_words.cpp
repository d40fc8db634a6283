// File: main/learned_words.cpp
#include "main/learned_words.hpp"

#include "main/text_file.hpp"

#include "pellix/unicode.hpp"

#include <optional>
#include <string>

namespace pellix {

void read_learned_words(Engine& engine, const std::filesystem::path& file) {
    const std::optional<std::string> text = try_read_text_file(file);
    if (!text) {
        return;
    }
    for (const std::string_view line : trimmed_lines(*text)) {
        if (!line.empty()) {
            learn_word(engine, line);
        }
    }
}

void append_learned_word(const std::filesystem::path& file, std::string_view word) {
    if (!unicode::is_valid_utf8(word)) {
        return;
    }
    try_append_file(file, unicode::to_lower(word) + "\n");
}

} // namespace pellix
