// File: pellix/correct.hpp
// The engine's decisions: candidate ranking, the fix for one lowercase word,
// and the entry points for a word exactly as typed in its sentence context.
#pragma once

#include "pellix/engine.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

struct RankedCandidate {
    std::string_view word; // a view of a candidate-list word
    double score = 0.0;    // final score, higher is better
    bool keyboard_explains = false;
};

std::vector<RankedCandidate> rank_candidates(const Engine& engine, std::string_view word);

// The fix for a lowercase word of ASCII letters and apostrophes, or nothing.
std::optional<std::string> find_fix(const Engine& engine, std::string_view word);

std::optional<std::string> correct_word(const Engine& engine, std::string_view word,
                                        std::optional<std::string_view> context,
                                        bool at_sentence_start);

std::optional<std::string> correct_word_in_context(const Engine& engine, std::string_view word,
                                                   std::optional<std::string_view> context);

bool is_sentence_start(std::optional<std::string_view> context);

} // namespace pellix
