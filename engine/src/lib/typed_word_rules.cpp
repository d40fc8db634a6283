// Finding the rule steps of a typed word: each distinct fragment of the typed
// word, up to the longest `to`, is looked up once in the rules indexed by
// `to`, with the mask of all the places it ends; the rules found are then
// grouped by their `from` fragment (a counting sort on the group numbers).
#include "typed_word_rules.hpp"
#include "engine_storage.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace pellix::detail {

namespace {

// Fibonacci hashing: the top bits of the product spread the short keys well.
std::size_t slot_of(std::uint32_t key, unsigned shift) {
    return (std::uint32_t{key * 2654435769U}) >> shift;
}

// A `to` fragment of the typed word and every place it ends.
struct FoundTo {
    EditRuleRange rules; // of EditRuleTable::rules_by_to
    std::uint64_t ends;
    std::uint32_t length;
};

std::vector<FoundTo> find_fragments(const EditRuleTable& table, std::string_view typed) {
    std::vector<FoundTo> found;
    const std::size_t m = typed.size();
    for (std::size_t length = 0; length <= std::min(table.longest_to, m); ++length) {
        // Equal fragments find the same range: its start tells them apart
        // from the others of this length.
        const std::size_t first_of_length = found.size();
        for (std::size_t end = length; end <= m; ++end) {
            const EditRuleRange* range = table.by_to.find(typed.substr(end - length, length));
            if (range == nullptr) {
                continue;
            }
            const auto same = std::find_if(
                found.begin() + static_cast<std::ptrdiff_t>(first_of_length), found.end(),
                [&](const FoundTo& to) { return to.rules.first == range->first; });
            if (same != found.end()) {
                same->ends |= std::uint64_t{1} << end;
            } else {
                found.push_back(
                    FoundTo{*range, std::uint64_t{1} << end, static_cast<std::uint32_t>(length)});
            }
        }
    }
    return found;
}

} // namespace

TypedWordRules typed_word_rules(const Engine& engine, std::string_view typed) {
    const EditRuleTable& table = detail::engine_storage(engine).edit_rules;
    const std::vector<FoundTo> found = typed.size() <= LONGEST_PREPARED_TYPED
                                           ? find_fragments(table, typed)
                                           : std::vector<FoundTo>{};

    // How many rules each `from` group has here, by group number, and the
    // groups met with their keys, in order of first sight. Each rule is
    // written down as if its group were new and counted as one only when it
    // is, so counting takes no branch on whether a group was seen before.
    std::size_t rules = 0;
    for (const FoundTo& to : found) {
        rules += to.rules.count;
    }
    std::vector<std::uint32_t> fill(table.from_groups, 0); // counts, then where the next step goes
    struct Met {
        std::uint32_t group;
        std::uint32_t key;
    };
    // One entry more than groups can be met: the last rule is written down too.
    std::vector<Met> met(std::min<std::size_t>(rules, table.from_groups) + 1);
    std::size_t groups = 0;
    for (const FoundTo& to : found) {
        for (std::uint32_t i = to.rules.first; i < to.rules.first + to.rules.count; ++i) {
            const RuleByTo& rule = table.rules_by_to[i];
            met[groups] = Met{rule.from_group, rule.from_key};
            groups += fill[rule.from_group]++ == 0 ? 1 : 0;
        }
    }

    TypedWordRules result;
    result.typed = typed;
    // At most half the slots in use, at least 16 of them.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * groups));
    result.shift = 32U - static_cast<unsigned>(std::countr_zero(slots));
    result.keys.assign(slots, 0);
    result.ranges.assign(slots, EditRuleRange{});
    std::uint32_t offset = 0;
    for (std::size_t n = 0; n < groups; ++n) {
        const auto [g, key] = met[n];
        std::size_t slot = slot_of(key, result.shift);
        while (result.keys[slot] != 0) {
            slot = (slot + 1) & (slots - 1);
        }
        result.keys[slot] = key;
        result.ranges[slot] = EditRuleRange{offset, fill[g]};
        const std::uint32_t count = fill[g];
        fill[g] = offset;
        offset += count;
    }
    result.steps.resize(rules);
    for (const FoundTo& to : found) {
        for (std::uint32_t i = to.rules.first; i < to.rules.first + to.rules.count; ++i) {
            const RuleByTo& rule = table.rules_by_to[i];
            result.steps[fill[rule.from_group]++] = RuleStep{to.ends, to.length, rule.cost};
        }
    }
    prepare_substitutions(engine, result);
    return result;
}

std::span<const RuleStep> rule_steps(const TypedWordRules& rules, std::uint32_t key) {
    if (rules.keys.empty()) {
        return {};
    }
    const std::size_t mask = rules.keys.size() - 1;
    for (std::size_t slot = slot_of(key, rules.shift);; slot = (slot + 1) & mask) {
        if (rules.keys[slot] == key) {
            const EditRuleRange range = rules.ranges[slot];
            return std::span<const RuleStep>(rules.steps).subspan(range.first, range.count);
        }
        if (rules.keys[slot] == 0) {
            return {};
        }
    }
}

} // namespace pellix::detail
