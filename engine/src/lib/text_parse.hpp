// The parsers of the two compiled-in texts, and the field rules they share
// with the tests.
#pragma once

#include "pellix/engine.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pellix::detail {

// An unsigned 16-bit decimal with an optional leading "+"; anything else
// (empty, a sign "-", a space, a letter, a value above 65535) gives 0.
std::uint16_t parse_score(std::string_view text);

// A decimal floating-point number filling the whole field; anything that does
// not parse (an empty field included) gives positive infinity, as do NaN and
// negative values.
double parse_cost(std::string_view text);

// Whether a word line may become a correction candidate.
bool admits_candidate(std::string_view word, std::uint16_t score);

// What the lexicon text holds, as views into it.
struct ParsedLexicon {
    StringMap<std::uint16_t> word_scores;     // a repeated word with its last line's score
    std::vector<std::string_view> word_order; // each word once, in text order
    StringMap<std::string_view> contractions; // typed form -> replacement
    std::vector<CandidateEntry> candidates;   // in text order
};

ParsedLexicon parse_lexicon(std::string_view text);

// Fills the edit-rule table from the edit-cost text.
void parse_edit_costs(EditRuleTable& table, std::string_view text);

} // namespace pellix::detail
