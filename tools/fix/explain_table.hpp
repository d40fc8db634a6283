// The --explain output of pellix-fix: the ranking of one word with the
// figures behind each score, and the step that decided it.
#pragma once

#include "pellix/engine.hpp"

#include <ostream>
#include <string_view>

namespace pellix::fix_tool {

inline constexpr std::size_t EXPLAINED_ROWS = 20;

// The word is lowercased (ASCII letters) first, as the engine's decision
// sees it. Where `typed` holds spaces its last word is explained and the text
// before it is the context: where the context model knows the word before,
// each contender's context gain is a last column, and a line says whether the
// context changed the decision.
void write_explanation(std::ostream& out, const Engine& engine, std::string_view typed);

// The caution layer's rules in the order tried, one a line: the identifier
// of the rule's value, a tab, and the name --explain gives it.
void write_caution_rules(std::ostream& out);

} // namespace pellix::fix_tool
