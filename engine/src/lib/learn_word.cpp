// Learning a word the user wants left alone.
#include "engine_storage.hpp"
#include "learned_store.hpp"
#include "pellix/engine.hpp"
#include "pellix/unicode.hpp"

#include <cstdint>
#include <string>
#include <utility>

namespace pellix {

void learn_word(Engine& engine, std::string_view word) {
    detail::EngineStorage& storage = detail::engine_storage(engine);
    std::string lower = unicode::to_lower(word);
    // The contraction rule is consulted before the known-word test, so it has
    // to go for the word to be left alone; it is kept for unlearn_word.
    if (const std::string_view* replacement = storage.contractions.find(lower)) {
        const std::string_view kept = *replacement;
        storage.contractions.erase(lower);
        const std::string_view typed = *storage.dropped_rule_keys.insert(lower).first;
        storage.dropped_contractions.insert_or_assign(typed, DroppedContraction{typed, kept});
    }
    if (is_known_word(engine, lower)) {
        // An existing word keeps its score.
        if (!detail::is_learned_word(engine, lower)) {
            storage.taught_known_words.insert(std::move(lower));
        }
        return;
    }
    const std::string_view stored = *storage.learned_words.insert(std::move(lower)).first;
    storage.added_words.insert_or_assign(stored, 0);
}

void reserve_learned_words(Engine& engine, std::size_t count) {
    detail::EngineStorage& storage = detail::engine_storage(engine);
    storage.added_words.reserve(storage.added_words.size() + count);
    storage.learned_words.reserve(storage.learned_words.size() + count);
}

void unlearn_word(Engine& engine, std::string_view word) {
    detail::EngineStorage& storage = detail::engine_storage(engine);
    const std::string lower = unicode::to_lower(word);
    if (const DroppedContraction* rule = storage.dropped_contractions.find(lower)) {
        const DroppedContraction restored = *rule;
        storage.dropped_contractions.erase(lower);
        storage.contractions.insert_or_assign(restored.typed, restored.replacement);
    }
    storage.taught_known_words.erase(lower);
    const auto learned = storage.learned_words.find(lower);
    if (learned == storage.learned_words.end()) {
        return; // never learned, or a word of the lexicon: it keeps its score
    }
    // The map's key is a view of the node's bytes: out of the map first.
    storage.added_words.erase(lower);
    storage.learned_words.erase(learned);
}

void learn_words(Engine& engine, std::string_view learned_text) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    std::string_view rest = learned_text;
    if (rest.starts_with(BYTE_ORDER_MARK)) {
        rest.remove_prefix(BYTE_ORDER_MARK.size());
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!unicode::is_valid_utf8(line)) {
            continue;
        }
        const std::string_view word = unicode::trim_white_space(line);
        if (!word.empty()) {
            learn_word(engine, word);
        }
    }
}

bool detail::is_learned_word(const Engine& engine, std::string_view word) {
    // A learned word sits in the added words with score 0 (learn_word); the
    // lexicon words kept there are those too long for the table, far longer
    // than any word searched. A lookup, not a walk of the learned list: a
    // user may have taught a great many words.
    const std::uint16_t* score = engine_storage(engine).added_words.find(word);
    return score != nullptr && *score == 0;
}

bool detail::is_taught_word(const Engine& engine, std::string_view word) {
    const EngineStorage& storage = engine_storage(engine);
    return is_learned_word(engine, word) ||
           storage.taught_known_words.find(std::string(word)) != storage.taught_known_words.end();
}

} // namespace pellix
