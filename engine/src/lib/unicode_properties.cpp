// Character properties, full lowercasing and white-space trimming over the
// generated tables. ASCII is answered without touching a table, since almost
// every keystroke is ASCII; the rest is a binary search over sorted ranges.
#include "pellix/unicode.hpp"
#include "unicode_tables.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace pellix::unicode {
namespace {

// Expects ranges sorted and disjoint. The search finds the first range that starts after c, so the
// range before it is the only one that can hold c. With ranges 0x41-0x5A and 0x61-0x7A, c = 0x60
// lands on the second; the one before ends at 0x5A, so the answer is false.
bool in_ranges(std::span<const tables::CodePointRange> ranges, char32_t c) {
    const auto after = std::upper_bound(
        ranges.begin(), ranges.end(), c,
        [](char32_t value, const tables::CodePointRange& range) { return value < range.first; });
    // An empty table, or a c below the first range, leaves nothing before the result to step back
    // to.
    return after != ranges.begin() && c <= std::prev(after)->last;
}

bool is_ascii_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char32_t c) {
    return c >= '0' && c <= '9';
}

// The special table is asked first because a mapping to several code points can't be expressed as
// a delta. A code point found in neither table is appended unchanged.
void append_lower(std::string& out, char32_t c) {
    const auto special = tables::special_lowercase();
    const auto found = std::lower_bound(special.begin(), special.end(), c,
                                        [](const tables::SpecialLowercase& entry, char32_t value) {
                                            return entry.code_point < value;
                                        });
    // The search gives the first entry not below c, which may belong to a later code point.
    if (found != special.end() && found->code_point == c) {
        out.append(found->lower);
        return;
    }
    const auto runs = tables::lowercase_runs();
    const auto after = std::upper_bound(
        runs.begin(), runs.end(), c,
        [](char32_t value, const tables::CaseRun& run) { return value < run.first; });
    if (after != runs.begin()) {
        const tables::CaseRun& run = *std::prev(after);
        // The stride test skips code points that lie between the mapped ones. In a run from 0x100
        // with stride 2, 0x102 is at offset 2 and maps, while 0x101 is at offset 1 and stays as it
        // is.
        if (c <= run.last && (c - run.first) % run.stride == 0) {
            // The sum is signed because delta may be negative while char32_t is unsigned.
            c = static_cast<char32_t>(static_cast<std::int64_t>(c) + run.delta);
        }
    }
    append_utf8(out, c);
}

} // namespace

bool is_white_space(char32_t c) {
    if (c < 0x80) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    }
    return in_ranges(tables::white_space(), c);
}

bool is_alphabetic(char32_t c) {
    if (c < 0x80) {
        return is_ascii_letter(c);
    }
    return in_ranges(tables::alphabetic(), c);
}

bool is_numeric(char32_t c) {
    if (c < 0x80) {
        return is_ascii_digit(c);
    }
    return in_ranges(tables::numeric(), c);
}

bool is_alphanumeric(char32_t c) {
    if (c < 0x80) {
        return is_ascii_letter(c) || is_ascii_digit(c);
    }
    return is_alphabetic(c) || is_numeric(c);
}

std::string to_lower(std::string_view text) {
    std::string out;
    // Only a first guess: a lowercase form can take more or fewer bytes than the original.
    out.reserve(text.size());
    while (!text.empty()) {
        const char first = text[0];
        if (static_cast<std::uint8_t>(first) < 0x80) {
            out.push_back(first >= 'A' && first <= 'Z' ? static_cast<char>(first + ('a' - 'A'))
                                                       : first);
            text.remove_prefix(1);
            continue;
        }
        const Decoded decoded = decode_utf8(text);
        if (decoded.valid) {
            append_lower(out, decoded.code_point);
        } else {
            // The raw byte is kept rather than the U+FFFD it decodes to, so malformed input passes
            // through unchanged.
            out.push_back(first);
        }
        text.remove_prefix(decoded.length);
    }
    return out;
}

// The result is a view into the caller's bytes, so it lives only as long as they do. Text that is
// all white space gives an empty view, and a malformed byte at either end stops the trimming
// there.
std::string_view trim_white_space(std::string_view text) {
    while (!text.empty()) {
        const Decoded decoded = decode_utf8(text);
        if (!decoded.valid || !is_white_space(decoded.code_point)) {
            break;
        }
        text.remove_prefix(decoded.length);
    }
    while (!text.empty()) {
        // For a malformed tail the length is 1, and that single byte then decodes as invalid,
        // which ends the loop.
        const std::size_t length = last_code_point_length(text);
        const Decoded decoded = decode_utf8(text.substr(text.size() - length));
        if (!decoded.valid || !is_white_space(decoded.code_point)) {
            break;
        }
        text.remove_suffix(length);
    }
    return text;
}

std::string_view unicode_version() {
    return tables::unicode_data_version();
}

} // namespace pellix::unicode
