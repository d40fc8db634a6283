// Any bytes as the lexicon text: the build never fails, and what it holds
// keeps the engine's invariants (every candidate a known word, admitted by
// its shape and score), also after learning words from the same bytes.
#include "pellix/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool admissible(std::string_view word) {
    for (const char c : word) {
        if ((c < 'a' || c > 'z') && c != '\'') {
            return false;
        }
    }
    return !word.empty() && word.size() <= 32;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pellix::Engine engine = pellix::Engine::build(text, "");
    const std::size_t known = pellix::known_word_count(engine);
    for (const pellix::CandidateEntry& entry : pellix::candidate_list(engine)) {
        require(admissible(entry.word) && entry.score >= 150);
        require(pellix::word_score(engine, entry.word).has_value());
    }
    pellix::learn_words(engine, text);
    require(pellix::known_word_count(engine) == known + pellix::learned_word_count(engine));
    for (const pellix::CandidateEntry& entry : pellix::candidate_list(engine)) {
        require(pellix::is_known_word(engine, entry.word));
    }
    return 0;
}
