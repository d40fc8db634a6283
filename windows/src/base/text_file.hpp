// Whole-file reading, crash-safe whole-file replacement, appending and the line
// rules shared by the state files (LF or CR LF, Unicode white space trimmed).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pellix {

// The whole file; nothing when it is missing or cannot be read.
std::optional<std::string> try_read_file(const std::filesystem::path& file);

// The same, and nothing when the bytes are not valid UTF-8.
std::optional<std::string> try_read_text_file(const std::filesystem::path& file);

// `text` less a UTF-8 byte-order mark at its start, which editors may add.
std::string_view without_byte_order_mark(std::string_view text);

// Writes `content` to "<file>.tmp" in the same folder, closes it and renames it
// over `file`, so an interrupted write never leaves a truncated file behind.
// The temporary is removed on failure. Returns why `file` does not hold
// `content`, or no error.
std::error_code replace_file(const std::filesystem::path& file, std::string_view content);
bool try_replace_file(const std::filesystem::path& file, std::string_view content);

// Appends `content`, creating the file if needed; the file is opened and
// closed on every call. Whole or not at all: a write that fails part way (a
// full disk, a size limit) is cut back to the length the file had before, and
// a file the call created is removed again. Returns why, or no error.
std::error_code append_file(const std::filesystem::path& file, std::string_view content);
bool try_append_file(const std::filesystem::path& file, std::string_view content);

// The lines of `text`, cut at each LF, each trimmed of Unicode white space (which
// removes a CR before the LF). Text after the last LF is a line when not empty,
// so an empty text has no lines. The views point into `text`.
std::vector<std::string_view> trimmed_lines(std::string_view text);

} // namespace pellix
