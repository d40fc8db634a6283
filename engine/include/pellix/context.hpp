// The words before a typed word, and the context model's evidence for a
// contender after them: its context gain, log10 P(word | words before) -
// log10 P(word). Only the words before count (those after are not typed yet).
//
// The model's text, from which the build makes its tables, has one line per
// entry: one to three words of the letters a to z and the apostrophe,
// separated by single spaces, then a TAB and a gain (a decimal number):
//
//     v TAB g        a word after v without a line of its own gains g
//     v w TAB g      w after v gains g
//     u v * TAB g    after u v, a word without a line of its own gains what it
//                    gains after v, plus g
//     u v w TAB g    w after u v gains g
//
// A line that fits none of these is skipped; a repeated entry keeps its last
// line. Gains are kept to 0.05 between -4 and 8.75 (clamped there), the
// gains of single words and of two-word contexts to hundredths.
#pragma once

#include "pellix/engine.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace pellix {

// The one or two words right before a typed word, lowercase; `before_previous`
// is empty when only one is known.
struct WordsBefore {
    std::string previous;
    std::string before_previous;
};

// The words that end `context` (the text before a typed word): a word of
// ASCII letters and apostrophes, and the word before it, each parted from the
// next only by white space. Nothing where the context does not end with white
// space after such a word (a sentence end, a comma, a number, a glued word):
// there the words before say too little.
std::optional<WordsBefore> words_before(std::string_view context);

// The context gain of `word` after `before`; nothing when the engine has no
// context model or the model does not know the previous word.
std::optional<double> context_gain(const Engine& engine, const WordsBefore& before,
                                   std::string_view word);

bool has_context_model(const Engine& engine);

} // namespace pellix
