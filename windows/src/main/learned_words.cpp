// File: main/learned_words.cpp
#include "main/learned_words.hpp"

#include "main/text_file.hpp"

#include "pellix/unicode.hpp"

#include <optional>
#include <string>

namespace pellix {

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
    try_append_file(file, unicode::to_lower(word) + "\n");
}

} // namespace pellix
