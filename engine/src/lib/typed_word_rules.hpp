// The edit-cost rules that can apply to one typed word, found once for all
// the candidates the ranking prices against it: a rule applies only where its
// `to` ends in the typed word, so each candidate fragment needs just the rules
// listed here, each with those places, instead of a look-up of its whole rule
// group and a walk along the typed word for every rule of it.
#pragma once

#include "pellix/engine.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace pellix::detail {

// A rule with the places it fits the typed word: for every bit t of `ends`
// the entry for t typed bytes may come from t - length typed bytes at `cost`.
struct RuleStep {
    std::uint64_t ends = 0;
    std::uint32_t length = 0;
    double cost = 0.0;
};

// Typed words of up to this many bytes have their places in one mask.
inline constexpr std::size_t LONGEST_PREPARED_TYPED = 63;

// The steps of every `from` fragment with at least one rule that fits.
struct TypedWordRules {
    std::string_view typed;
    std::vector<RuleStep> steps;
    // The single-byte substitution step of the orthography model from each
    // byte of SUBSTITUTED_BYTES in the candidate to every typed byte:
    // substitutions[row * (typed.size() + 1) + t] for typed byte t - 1 (0 for
    // the same byte; t = 0 unused), row = substitution_row[candidate byte] - 1
    // (0: not prepared).
    std::array<std::uint8_t, 256> substitution_row{};
    std::vector<double> substitutions;
    // Bit t of places[b] is set when typed byte t - 1 is b: a swap reaches
    // entry t of candidate row d where bit t of places[c[d - 2]] and bit
    // t - 1 of places[c[d - 1]] are set (and the two bytes differ).
    std::array<std::uint64_t, 256> places{};
    // Open addressing on fragment keys (0: empty slot), 2^(32 - shift) slots.
    std::vector<std::uint32_t> keys;
    std::vector<EditRuleRange> ranges; // of `steps`, by slot
    unsigned shift = 32;
};

// A 1- to 3-byte fragment as a nonzero key: its length in the top byte, its
// bytes below, the first one highest.
constexpr std::uint32_t fragment_key(std::string_view fragment) {
    std::uint32_t key = 0;
    for (const char c : fragment) {
        key = (key << 8) | static_cast<unsigned char>(c);
    }
    return key | (static_cast<std::uint32_t>(fragment.size()) << 24);
}

// The bytes candidates are made of, anchored.
inline constexpr std::string_view SUBSTITUTED_BYTES = "abcdefghijklmnopqrstuvwxyz'^$";

// Fills the substitution steps, for the engine's layout.
void prepare_substitutions(const Engine& engine, TypedWordRules& rules);

// `typed` must outlive the result. Longer than LONGEST_PREPARED_TYPED bytes,
// it finds no rules (orthography_cost then works without them).
TypedWordRules typed_word_rules(const Engine& engine, std::string_view typed);

// The steps of the fragment with this key; empty when it has none.
std::span<const RuleStep> rule_steps(const TypedWordRules& rules, std::uint32_t key);

// typing_cost with the orthography model, for the typed word the rules were
// found for: the same result, bit for bit, when it is at most `bound`;
// otherwise some value above `bound` (the table may stop early).
double orthography_cost(const Engine& engine, const TypedWordRules& rules,
                        std::string_view candidate,
                        double bound = std::numeric_limits<double>::infinity());

// The least cost of one step of the keyboard model: a word other than the
// typed one costs at least this much there.
double cheapest_keyboard_step();

// The least cost of the orthography model per unit of alignment distance: a
// candidate at distance D from the typed word costs at least D times this
// there (each step lowers the distance by at most the distance it spans).
double least_orthography_cost_per_distance(const Engine& engine);

} // namespace pellix::detail
