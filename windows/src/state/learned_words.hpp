// The learned-words file: one lowercased word a line, appended to by undo and
// Add, rewritten by Remove. A line is a learned word when it is one word of the
// letters a to z and apostrophes (check_user_word), the only words Pellix ever
// corrects; any other line (damaged, or edited by hand into "Bad Line 123",
// "abc123" or "Café") is skipped alone: not taught, not listed, kept as it is.
#pragma once

#include "pellix/engine.hpp"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pellix {

// The learned word a line of the file stands for (lowercased); empty for a
// blank line or one that is no such word.
std::string learned_word_of(std::string_view line);

// The learned words of a file's text, sorted and each once: what the words
// window lists.
std::vector<std::string> sorted_learned_words(std::string_view text);

// Teaches `engine` every learned word of `file`, in file order. A file that is
// missing or unreadable teaches nothing.
void read_learned_words(Engine& engine, const std::filesystem::path& file);

// Appends the lowercased words, one a line, creating the file if needed; a
// word is started on a line of its own after a last line without a line end.
// Whole or not at all (append_file): a write that fails part way leaves the
// file as it was. A word that is not valid UTF-8 is not written, since it
// would make the whole file unreadable. Returns why the words were not saved,
// or no error.
std::error_code append_learned_words(const std::filesystem::path& file,
                                     std::span<const std::string> words);
std::error_code append_learned_word(const std::filesystem::path& file, std::string_view word);

// The same for lines already made: lowercased words, each ended by LF.
std::error_code append_learned_lines(const std::filesystem::path& file, std::string_view lines);

// The file's bytes; empty when it does not exist, nothing when it exists but
// cannot be read.
std::optional<std::string> read_learned_file(const std::filesystem::path& file);

// Why a write of the file failed, as the words window says it: "the disk is
// full", "the file may not be changed", ...
std::string save_problem_text(std::error_code error);

} // namespace pellix
