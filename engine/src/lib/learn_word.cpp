// Learning a word the user wants left alone.
#include "pellix/engine.hpp"
#include "pellix/unicode.hpp"

#include <string>
#include <utility>

namespace pellix {

void learn_word(Engine& engine, std::string_view word) {
    std::string lower = unicode::to_lower(word);
    // The contraction rule is consulted before the known-word test, so it has
    // to go for the word to be left alone.
    engine.contractions.erase(lower);
    if (engine.word_scores.contains(lower)) {
        return; // an existing word keeps its score
    }
    // The deque never moves its elements, so the table's view stays valid.
    engine.learned_words.push_back(std::move(lower));
    engine.word_scores.insert_or_assign(engine.learned_words.back(), 0);
}

} // namespace pellix
