// The ranking's orthography cost, with the rules found once per typed word,
// against the plain typing_cost: the same double, bit for bit, with the
// shipped edit-cost table on both layouts and with a table of awkward rules.
#include "../src/lib/typed_word_rules.hpp"
#include "pellix/engine.hpp"

#include "textbook_distance.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using pellix::CostModel;
using pellix::Engine;
using pellix::testing_support::textbook_distance;

// A few random edits, drawing new bytes from `letters`.
std::string edited(std::mt19937& rng, std::string word, std::string_view letters) {
    const int edits = static_cast<int>(rng() % 5);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = word.empty() ? 0 : rng() % word.size();
        switch (rng() % 4) {
        case 0:
            if (!word.empty()) {
                word.erase(at, 1);
            }
            break;
        case 1:
            word.insert(at, 1, letters[rng() % letters.size()]);
            break;
        case 2:
            if (!word.empty()) {
                word[at] = letters[rng() % letters.size()];
            }
            break;
        default:
            if (at + 1 < word.size()) {
                std::swap(word[at], word[at + 1]);
            }
        }
    }
    return word.substr(0, 32);
}

// Compares the two on pairs of a word of `words` and an edited form of another
// word near it (so that many rules apply), over every typed word's candidates;
// also the cost cut short at a bound (exact up to it, above it otherwise) and
// the least cost per unit of alignment distance that the search relies on.
void expect_same_costs(const Engine& engine, const std::vector<std::string>& words,
                       std::string_view letters, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (int round = 0; round < 300; ++round) {
        std::string typed;
        pellix::anchored(typed, edited(rng, words[rng() % words.size()], letters));
        const pellix::detail::TypedWordRules rules =
            pellix::detail::typed_word_rules(engine, typed);
        for (int pair = 0; pair < 40; ++pair) {
            std::string candidate;
            pellix::anchored(candidate,
                             pair % 4 == 0 ? edited(rng, typed.substr(1, typed.size() - 2), letters)
                                           : words[rng() % words.size()]);
            const double plain =
                pellix::typing_cost(engine, typed, candidate, CostModel::Orthography, 0);
            ASSERT_EQ(pellix::detail::orthography_cost(engine, rules, candidate), plain)
                << typed << " for " << candidate;
            const double bound = static_cast<double>(rng() % 120) / 10.0;
            const double cut = pellix::detail::orthography_cost(engine, rules, candidate, bound);
            if (plain <= bound) {
                ASSERT_EQ(cut, plain) << typed << " for " << candidate << " bound " << bound;
            } else {
                ASSERT_GT(cut, bound) << typed << " for " << candidate;
            }
            ASSERT_GE(plain, pellix::detail::least_orthography_cost_per_distance(engine) *
                                 textbook_distance(typed, candidate, true))
                << typed << " for " << candidate;
        }
    }
}

std::vector<std::string> shipped_words(const Engine& engine) {
    std::vector<std::string> words;
    const auto candidates = pellix::candidate_list(engine);
    for (std::size_t i = 0; i < candidates.size(); i += 37) {
        words.emplace_back(candidates[i].word.substr(0, 32));
    }
    return words;
}

TEST(TypedWordRules, ShippedTableGivesThePlainCostBitForBit) {
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    const std::vector<std::string> words = shipped_words(engine);
    const std::string_view letters = "abcdefghijklmnopqrstuvwxyz'";
    expect_same_costs(engine, words, letters, 3);
    pellix::set_layout(engine, pellix::LayoutId::Zuro);
    expect_same_costs(engine, words, letters, 4);
}

// Rules the shipped table does not have: duplicates, an empty and an overlong
// `to`, anchors, unusable costs, a `from` too long or empty to ever apply, a
// byte above 127, rules in no order.
constexpr std::string_view AWKWARD_RULES = "ab\tba\t0.9\n"
                                           "ab\tba\t0.7\n"
                                           "a\t\t1.1\n"
                                           "a\t\t0.4\n"
                                           "b\tabcab\t0.3\n"
                                           "^a\t^\t0.2\n"
                                           "b$\tbb$\t0.25\n"
                                           "c\tx\tunusable\n"
                                           "c\tq\tnan\n"
                                           "abca\tb\t0.1\n"
                                           "\tb\t0.1\n"
                                           "\xC3\tc\t0.6\n"
                                           "ca\tac\t1.9\n"
                                           "a\tc\t1e-3\n"
                                           "bca\tcb\t0.5\n"
                                           "cc\tc\t0.35\n";

TEST(TypedWordRules, AwkwardRulesGiveThePlainCostBitForBit) {
    const std::string_view letters = "abcq\xC3";
    std::mt19937 rng(5);
    std::vector<std::string> words;
    for (int i = 0; i < 400; ++i) {
        std::string word;
        for (std::size_t length = rng() % 12; word.size() < length;) {
            word += letters[rng() % letters.size()];
        }
        words.push_back(word);
    }
    const Engine engine = Engine::build("", AWKWARD_RULES);
    expect_same_costs(engine, words, letters, 6);
    // No rules at all: every word finds no group.
    const Engine without_rules = Engine::build("", "");
    expect_same_costs(without_rules, words, letters, 7);
}

} // namespace
