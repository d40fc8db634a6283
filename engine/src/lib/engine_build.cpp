// Building the engine from its two texts, and the read access the decision
// code uses.
#include "pellix/engine.hpp"
#include "text_parse.hpp"

namespace pellix {

Engine Engine::build(std::string_view lexicon_text, std::string_view edit_cost_text) {
    Engine engine;
    detail::parse_lexicon(engine, lexicon_text);
    detail::parse_edit_costs(engine.edit_rules, edit_cost_text);
    engine.layout = LayoutId::Standard;
    engine.candidate_index = build_candidate_index(engine.candidates);
    return engine;
}

std::optional<std::uint16_t> word_score(const Engine& engine, std::string_view word) {
    if (const std::uint16_t* score = engine.word_scores.find(word)) {
        return *score;
    }
    return std::nullopt;
}

bool is_known_word(const Engine& engine, std::string_view word) {
    return engine.word_scores.contains(word);
}

std::optional<std::string_view> contraction_replacement(const Engine& engine,
                                                        std::string_view typed) {
    if (const std::string_view* replacement = engine.contractions.find(typed)) {
        return *replacement;
    }
    return std::nullopt;
}

std::span<const EditRule> edit_rules_for(const Engine& engine, std::string_view from) {
    const EditRuleRange* range = engine.edit_rules.by_from.find(from);
    if (range == nullptr) {
        return {};
    }
    return std::span<const EditRule>(engine.edit_rules.rules).subspan(range->first, range->count);
}

std::span<const CandidateEntry> candidate_list(const Engine& engine) {
    return engine.candidates;
}

} // namespace pellix
