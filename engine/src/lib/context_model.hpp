// The context model's tables: made from its text for the block of tables,
// checked when a block is used, and looked up.
#pragma once

#include "pellix/engine.hpp"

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

// Whether the records of a block hold together: every word inside the text,
// the follower ranges in order and inside their lists, the pairs' words
// known. A model with no words is an empty one.
bool context_model_fits(const ContextModel& model);

// The number of a word of the model.
std::optional<std::uint32_t> context_word(const ContextModel& model, std::string_view word);

} // namespace pellix::detail
