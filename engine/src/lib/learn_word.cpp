// Learning a word the user wants left alone.
#include "engine_storage.hpp"
#include "pellix/engine.hpp"
#include "pellix/unicode.hpp"

#include <string>
#include <utility>

namespace pellix {

void learn_word(Engine& engine, std::string_view word) {
    detail::EngineStorage& storage = detail::engine_storage(engine);
    std::string lower = unicode::to_lower(word);
    // The contraction rule is consulted before the known-word test, so it has
    // to go for the word to be left alone.
    storage.contractions.erase(lower);
    if (storage.word_scores.contains(lower)) {
        return; // an existing word keeps its score
    }
    // The deque never moves its elements, so the table's view stays valid.
    storage.learned_words.push_back(std::move(lower));
    storage.word_scores.insert_or_assign(storage.learned_words.back(), 0);
}

} // namespace pellix
