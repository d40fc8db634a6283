// File streams are opened from std::filesystem::path, which carries UTF-16 on
// Windows, so folder names outside the ANSI code page work.
#include "base/text_file.hpp"

#include "pellix/unicode.hpp"

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace pellix {

std::optional<std::string> try_read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 4096> buffer{};
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> try_read_text_file(const std::filesystem::path& file) {
    std::optional<std::string> text = try_read_file(file);
    if (text && !unicode::is_valid_utf8(*text)) {
        return std::nullopt;
    }
    return text;
}

std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view MARK = "\xEF\xBB\xBF";
    return text.starts_with(MARK) ? text.substr(MARK.size()) : text;
}

namespace {

// What the failed call left in errno, or a plain input/output error where it
// left nothing.
std::error_code last_error() {
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
}

// Writes all of `content` to an open stream and closes it; the error of the
// first call that failed.
std::error_code write_and_close(std::ofstream& out, std::string_view content) {
    errno = 0;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    std::error_code error = out ? std::error_code() : last_error();
    errno = 0;
    out.close();
    if (!error && !out) {
        error = last_error();
    }
    return error;
}

} // namespace

std::error_code replace_file(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code ignored;
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return last_error();
        }
        if (const std::error_code error = write_and_close(out, content)) {
            std::filesystem::remove(temporary, ignored);
            return error;
        }
    }
    // Replaces an existing file in one step (MoveFileExW with
    // MOVEFILE_REPLACE_EXISTING on Windows, rename(2) elsewhere).
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

bool try_replace_file(const std::filesystem::path& file, std::string_view content) {
    return !replace_file(file, content);
}

std::error_code append_file(const std::filesystem::path& file, std::string_view content) {
    std::error_code size_error;
    const std::uintmax_t before = std::filesystem::file_size(file, size_error);
    const bool existed = !size_error;
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        return last_error();
    }
    const std::error_code error = write_and_close(out, content);
    if (error) {
        // Whole or not at all: what part of the content got in is cut off again.
        std::error_code ignored;
        if (existed) {
            std::filesystem::resize_file(file, before, ignored);
        } else {
            std::filesystem::remove(file, ignored);
        }
    }
    return error;
}

bool try_append_file(const std::filesystem::path& file, std::string_view content) {
    return !append_file(file, content);
}

std::vector<std::string_view> trimmed_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        lines.push_back(unicode::trim_white_space(line));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

} // namespace pellix
