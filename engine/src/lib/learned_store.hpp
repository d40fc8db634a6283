// Questions about the words the user taught the engine.
#pragma once

#include "pellix/engine.hpp"

#include <string_view>

namespace pellix::detail {

// Whether `word` (lowercase) was added by learn_word rather than by the
// lexicon. One lookup, however many words were learned.
bool is_learned_word(const Engine& engine, std::string_view word);

// Whether the user taught `word` (lowercase): a learned word, or a word of
// the lexicon learn_word was given.
bool is_taught_word(const Engine& engine, std::string_view word);

} // namespace pellix::detail
