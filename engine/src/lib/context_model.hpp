// The context model's tables: made from its text for the block of tables,
// checked when a block is used, and looked up.
#pragma once

#include "pellix/context.hpp"
#include "pellix/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pellix::detail {

// The records of a model as its text gives them (see pellix/context.hpp);
// all empty for an empty text.
struct ContextModelArrays {
    std::vector<char> text;
    std::vector<ContextWordRecord> words;
    std::vector<std::uint32_t> followers;
    std::vector<ContextPairRecord> pairs;
    std::vector<std::uint32_t> pair_followers;
};

ContextModelArrays make_context_model(std::string_view model_text);

// Whether the record lists of a block close where their follower lists end:
// what start-up checks, at no cost that grows with the model. A model with no
// words is an empty one.
bool context_model_closes(const ContextModel& model);

// Whether every record of a block holds together besides: every word inside
// the text, the follower ranges in order and inside their lists, the pairs'
// words known. A walk over every record, made when the block is made; the
// lookups check each record they read, so that a block damaged since reads
// no byte outside its sections.
bool context_model_fits(const ContextModel& model);

// The number of a word of the model.
std::optional<std::uint32_t> context_word(const ContextModel& model, std::string_view word);

// The words before a typed word as the model knows them, found once for the
// gains of every contender after them.
struct ContextAfter {
    const ContextModel* model = nullptr;
    std::optional<std::uint32_t> previous; // the previous word's number
    std::optional<std::size_t> pair; // the record of the two words before, where they have one
};

ContextAfter find_context(const ContextModel& model, const WordsBefore& before);

// find_context on the engine's own model.
ContextAfter find_context(const Engine& engine, const WordsBefore& before);

// The gain of `word` after the words found (see context_gain); nothing where
// the model does not know the previous word.
std::optional<double> gain_after(const ContextAfter& after, std::string_view word);

// The gain of `word` after `before` (see context_gain).
std::optional<double> model_gain(const ContextModel& model, const WordsBefore& before,
                                 std::string_view word);

} // namespace pellix::detail
