// When a clear English fix replaces a word of another language the user
// chose.
#pragma once

#include "pellix/context.hpp"
#include "pellix/correct.hpp"
#include "pellix/engine.hpp"

#include <string_view>

namespace pellix::detail {

// Whether a word that a chosen language's set holds may be an English typo:
// it is none of the language's common words, and the words before, where
// known, are no words of the language.
bool may_be_english_typo(const Engine& engine, std::string_view word, const WordsBefore* before);

// Whether the English decision for such a word replaces it: a fix one near
// keyboard slip away, to a common English word (a score of 400), ahead of
// the next candidate by twice the keyboard's lead, and, where the words
// before are known, no less likely after them than alone.
bool english_fix_stands(const Engine& engine, std::string_view word, const FixDecision& english,
                        const WordsBefore* before);

} // namespace pellix::detail
