// The edit distances of the search computed the plain way, as references.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace pellix::testing_support {

// Levenshtein distance, or with `swaps` the optimal string alignment
// distance (a swap of two adjacent bytes counts one), by the full table.
inline int textbook_distance(std::string_view a, std::string_view b, bool swaps) {
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        for (std::size_t j = 0; j <= b.size(); ++j) {
            if (i == 0 || j == 0) {
                d[i][j] = static_cast<int>(i + j);
                continue;
            }
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (swaps && i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

} // namespace pellix::testing_support
