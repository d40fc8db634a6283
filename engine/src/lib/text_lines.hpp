// Line splitting shared by the two text parsers: lines end with LF, one CR
// right before the LF is dropped, and the last line needs no terminator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace pellix::detail {

// Calls f(line) for every line of `text`, as a view into it.
template <class F> void for_each_line(std::string_view text, F&& f) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const auto* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (lf == nullptr) {
            f(std::string_view(p, static_cast<std::size_t>(end - p)));
            return;
        }
        std::string_view line(p, static_cast<std::size_t>(lf - p));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        f(line);
        p = lf + 1;
    }
}

// An upper bound on the number of lines, for sizing tables before parsing.
inline std::size_t count_lines(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

} // namespace pellix::detail
