// The edit-cost text: "from TAB to TAB cost" lines, grouped by `from` into one
// flat rule array (a counting sort, so rules of one group keep text order even
// when the text is not sorted), and the usable rules grouped again by `to`.
#include "distance_filters.hpp"
#include "text_lines.hpp"
#include "text_parse.hpp"
#include "typed_word_rules.hpp"

#include <algorithm>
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
    // Costs are never negative (-0 included): the cheapest alignment relies on it.
    if (error != std::errc{} || stop != end || std::isnan(value) || std::signbit(value)) {
        return UNUSABLE;
    }
    return value;
}

namespace {

// The same counting sort by `to`, over the rules in their final order; rule
// i belongs to the `from` group group_of_rule[i], whose fragment is
// from_of_group[group].
void index_rules_by_to(EditRuleTable& table, const std::vector<std::string_view>& from_of_group,
                       const std::vector<std::uint32_t>& group_of_rule) {
    constexpr double UNUSABLE = std::numeric_limits<double>::infinity();
    auto indexed = [&](std::size_t i) {
        const std::string_view from = from_of_group[group_of_rule[i]];
        return !from.empty() && from.size() <= 3 && table.rules[i].cost < UNUSABLE;
    };
    // While counting, EditRuleRange::first holds the group's number.
    std::vector<std::string_view> group_keys;
    std::vector<std::uint32_t> group_sizes;
    std::vector<std::uint32_t> group_of(table.rules.size());
    DistancePattern from_pattern;
    std::uint32_t pattern_group = ~std::uint32_t{0};
    for (std::size_t i = 0; i < table.rules.size(); ++i) {
        if (!indexed(i)) {
            continue;
        }
        const std::string_view to = table.rules[i].to;
        std::uint32_t group = 0;
        if (const EditRuleRange* known = table.by_to.find(to)) {
            group = known->first;
        } else {
            group = static_cast<std::uint32_t>(group_keys.size());
            table.by_to.insert_or_assign(to, EditRuleRange{group, 0});
            group_keys.push_back(to);
            group_sizes.push_back(0);
        }
        ++group_sizes[group];
        group_of[i] = group;
        table.longest_to = std::max(table.longest_to, to.size());
        // The rules of a `from` group are consecutive: one pattern serves them.
        const std::string_view from = from_of_group[group_of_rule[i]];
        if (group_of_rule[i] != pattern_group) {
            from_pattern = make_distance_pattern(from);
            pattern_group = group_of_rule[i];
        }
        // A rule that changes nothing lowers no distance.
        const int distance = bounded_osa_distance(
            from_pattern, to, static_cast<int>(std::max(from.size(), to.size())));
        if (distance > 0) {
            table.least_cost_per_distance =
                std::min(table.least_cost_per_distance, table.rules[i].cost / distance);
        }
    }
    std::vector<std::uint32_t> next(group_keys.size());
    std::uint32_t offset = 0;
    for (std::size_t g = 0; g < group_keys.size(); ++g) {
        next[g] = offset;
        *table.by_to.find(group_keys[g]) = EditRuleRange{offset, group_sizes[g]};
        offset += group_sizes[g];
    }
    table.rules_by_to.resize(offset);
    table.from_groups = static_cast<std::uint32_t>(from_of_group.size());
    for (std::size_t i = 0; i < table.rules.size(); ++i) {
        if (indexed(i)) {
            const std::uint32_t from_group = group_of_rule[i];
            table.rules_by_to[next[group_of[i]]++] =
                RuleByTo{fragment_key(from_of_group[from_group]), from_group, table.rules[i].cost};
        }
    }
}

} // namespace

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
    std::vector<std::uint32_t> group_of_rule(pending.size());
    for (const Pending& p : pending) {
        group_of_rule[next[p.group]] = p.group;
        table.rules[next[p.group]++] = p.rule;
    }
    index_rules_by_to(table, group_keys, group_of_rule);
}

} // namespace pellix::detail
