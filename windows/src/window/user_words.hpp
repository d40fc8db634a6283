// What the "Your words and apps" window decides about words, without Win32:
// whether a typed word may be added (and what to say when not), what an
// import file holds and what to report about it, and the export text.
#pragma once

#include "state/user_word.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

// An import file above this size is refused before it is read: a word list of
// a million words is about a sixth of it.
inline constexpr std::uintmax_t LARGEST_IMPORT_BYTES = 64u * 1024 * 1024;

// The line shown under the box; empty for WordProblem::None.
std::string_view word_problem_text(WordProblem problem);

enum class ImportRefusal : std::uint8_t { None, Unreadable, TooLarge, Binary };

struct ImportResult {
    ImportRefusal refusal = ImportRefusal::None;
    std::vector<std::string> new_words; // lowercased, in file order, each once
    std::size_t already_there = 0;      // words the list (or an earlier line) had
    std::size_t not_utf8 = 0;           // lines skipped: not UTF-8 text
    // Lines skipped for what the Add box would say of them, by WordProblem
    // (Empty unused: a blank line is no fault).
    std::array<std::size_t, WORD_PROBLEM_COUNT> refused{};
};

// Reads a UTF-8 text of one word a line (a byte-order mark, CR LF and blank
// lines are fine) against `known`, the sorted list of learned words. A text
// holding a NUL byte is refused as binary.
ImportResult parse_import(std::string_view bytes, std::span<const std::string> known);

// The same for a file: a missing or unreadable one, or one larger than
// LARGEST_IMPORT_BYTES, is refused before anything is parsed.
ImportResult read_import_file(const std::filesystem::path& file,
                              std::span<const std::string> known);

// "Added 3 words; 1 was already there; 2 lines skipped (1 not UTF-8 text, 1 with
// a space inside)." or, for a refused file, the reason; counts grouped by commas.
std::string import_summary_text(const ImportResult& result);

// Whether an export to `target` would write over `learned`, the file Pellix
// keeps the words in (the same file, or the same path in other letter case).
bool is_learned_file(const std::filesystem::path& target, const std::filesystem::path& learned);

// The words, one a line, each ended by LF.
std::string export_text(std::span<const std::string> words);

} // namespace pellix
