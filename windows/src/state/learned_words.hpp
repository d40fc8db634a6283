// The learned-words file: one lowercased word per line, only ever appended to.
#pragma once

#include "pellix/engine.hpp"

#include <filesystem>
#include <string_view>

namespace pellix {

// Teaches `engine` every non-blank trimmed line of `file`, in file order
// (learn_words). A file that is missing or unreadable teaches nothing; a line
// that is not valid UTF-8 is skipped.
void read_learned_words(Engine& engine, const std::filesystem::path& file);

// Appends the lowercased `word` and "\n" to `file`, creating it if needed; the
// file is opened and closed on every call. Failures are ignored. A word that is
// not valid UTF-8 is not written, since it would make the whole file unreadable.
void append_learned_word(const std::filesystem::path& file, std::string_view word);

} // namespace pellix
