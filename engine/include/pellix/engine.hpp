// File: pellix/engine.hpp
// The correction engine's data model: the lexicon, the contraction rules, the
// edit-cost table and the current key layout, built once from the two
// compiled-in texts; key geometry and the weighted typing-error cost.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellix {

enum class LayoutId : std::uint8_t { Standard = 0, Zuro = 1 };

// "standard keyboard" or "Zuro", as the user interface shows it.
std::string_view layout_display_name(LayoutId layout);

enum class CostModel { Keyboard, Orthography };

// A word that may be offered as a correction; `word` points into the lexicon text.
struct CandidateEntry {
    std::string_view word;
    std::uint16_t score = 0;
};

// One edit-cost rule: the correct fragment (the map key) typed as `to`.
struct EditRule {
    std::string_view to;
    double cost = 0.0;
};

struct Engine {
    // Field types are chosen for size and lookup speed; read them through the
    // free functions below.
    // word_scores, contractions, candidates, edit_rules, layout
    // (see engine_tables.hpp for the concrete types)

    static Engine build(std::string_view lexicon_text, std::string_view edit_cost_text);
};

// The texts compiled into the program.
std::string_view embedded_lexicon_text();
std::string_view embedded_edit_cost_text();

// Read access.
std::optional<std::uint16_t> word_score(const Engine& engine, std::string_view word);
bool is_known_word(const Engine& engine, std::string_view word);
std::optional<std::string_view> contraction_replacement(const Engine& engine,
                                                        std::string_view typed);
std::span<const EditRule> edit_rules_for(const Engine& engine, std::string_view from);
std::span<const CandidateEntry> candidate_list(const Engine& engine);

// Adds a word the user wants left alone (lowercased, score 0 if new) and drops
// the contraction rule typed as that word.
void learn_word(Engine& engine, std::string_view word);

// Key geometry.
std::optional<std::pair<float, float>> key_position(LayoutId layout, char c);
bool keys_adjacent(LayoutId layout, char a, char b);
void set_layout(Engine& engine, LayoutId layout);

// Cost of typing `typed` when `candidate` was meant; both anchored ("^" word "$").
// Positive infinity when the Keyboard model cannot reach it within max_edits.
double typing_cost(const Engine& engine, std::string_view typed, std::string_view candidate,
                   CostModel model, int max_edits);

} // namespace pellix
