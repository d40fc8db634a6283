// The generated Unicode tables (unicode_tables.cpp) and the shapes of their rows.
// Every table is sorted by code point and its rows never overlap.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pellix::unicode::tables {

// Inclusive range of code points sharing a property.
struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Code points first, first + stride, ... up to last all lower by adding delta.
struct CaseRun {
    char32_t first;
    char32_t last;
    std::uint8_t stride;
    std::int32_t delta;
};

// A code point whose lowercase form is several code points, as UTF-8.
struct SpecialLowercase {
    char32_t code_point;
    std::string_view lower;
};

std::string_view unicode_data_version();
std::span<const CodePointRange> white_space();
std::span<const CodePointRange> alphabetic();
std::span<const CodePointRange> numeric();
std::span<const CaseRun> lowercase_runs();
std::span<const SpecialLowercase> special_lowercase();

} // namespace pellix::unicode::tables
