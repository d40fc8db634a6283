// The edit-cost text: "from TAB to TAB cost" lines, grouped by `from` into one
// flat rule array (a counting sort, so rules of one group keep text order even
// when the text is not sorted).
#include "text_lines.hpp"
#include "text_parse.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace pellix::detail {

double parse_cost(std::string_view text) {
    constexpr double UNUSABLE = std::numeric_limits<double>::infinity();
    if (text.empty()) {
        return UNUSABLE;
    }
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || std::isnan(value)) {
        return UNUSABLE;
    }
    return value;
}

void parse_edit_costs(EditRuleTable& table, std::string_view text) {
    struct Pending {
        std::uint32_t group;
        EditRule rule;
    };
    std::vector<Pending> pending;
    std::vector<std::string_view> group_keys; // in order of first appearance
    std::vector<std::uint32_t> group_sizes;

    // While parsing, EditRuleRange::first holds the group's number.
    for_each_line(text, [&](std::string_view line) {
        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos) {
            return;
        }
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            return;
        }
        const std::string_view from = line.substr(0, tab1);
        const std::string_view to = line.substr(tab1 + 1, tab2 - tab1 - 1);
        std::string_view cost = line.substr(tab2 + 1);
        cost = cost.substr(0, cost.find('\t'));

        std::uint32_t group = 0;
        if (const EditRuleRange* known = table.by_from.find(from)) {
            group = known->first;
        } else {
            group = static_cast<std::uint32_t>(group_keys.size());
            table.by_from.insert_or_assign(from, EditRuleRange{group, 0});
            group_keys.push_back(from);
            group_sizes.push_back(0);
        }
        ++group_sizes[group];
        pending.push_back(Pending{group, EditRule{to, parse_cost(cost)}});
    });

    std::vector<std::uint32_t> next(group_keys.size());
    std::uint32_t offset = 0;
    for (std::size_t g = 0; g < group_keys.size(); ++g) {
        next[g] = offset;
        *table.by_from.find(group_keys[g]) = EditRuleRange{offset, group_sizes[g]};
        offset += group_sizes[g];
    }
    table.rules.resize(pending.size());
    for (const Pending& p : pending) {
        table.rules[next[p.group]++] = p.rule;
    }
}

} // namespace pellix::detail
