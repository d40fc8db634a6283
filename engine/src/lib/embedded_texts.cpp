// The lexicon, edit-cost and spelling texts, compiled into the binary.
#include "embed_file.hpp"
#include "pellix/engine.hpp"

// Gives the three texts as views straight into the binary's read-only data, so a call copies
// nothing and the views last as long as the program.
PELLIX_EMBED(pellix_lexicon_text, PELLIX_LEXICON_FILE);
PELLIX_EMBED(pellix_edit_cost_text, PELLIX_EDIT_COST_FILE);
PELLIX_EMBED(pellix_spelling_text, PELLIX_SPELLING_FILE);

extern "C" {
extern const char pellix_lexicon_text_begin[];
extern const char pellix_lexicon_text_end[];
extern const char pellix_edit_cost_text_begin[];
extern const char pellix_edit_cost_text_end[];
extern const char pellix_spelling_text_begin[];
extern const char pellix_spelling_text_end[];
}

namespace pellix {

// Each call returns the same address and size, which is what Engine::build compares to recognise
// the compiled-in text and try its ready-made tables.
std::string_view embedded_lexicon_text() {
    return {pellix_lexicon_text_begin,
            static_cast<std::size_t>(pellix_lexicon_text_end - pellix_lexicon_text_begin)};
}

std::string_view embedded_edit_cost_text() {
    return {pellix_edit_cost_text_begin,
            static_cast<std::size_t>(pellix_edit_cost_text_end - pellix_edit_cost_text_begin)};
}

std::string_view embedded_spelling_text() {
    return {pellix_spelling_text_begin,
            static_cast<std::size_t>(pellix_spelling_text_end - pellix_spelling_text_begin)};
}

} // namespace pellix
