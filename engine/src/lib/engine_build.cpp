// Building the engine from its two texts, and the read access the decision
// code uses.
#include "engine_storage.hpp"
#include "pellix/engine.hpp"
#include "text_parse.hpp"

#include <algorithm>
#include <deque>
#include <string>

namespace pellix {

Engine Engine::build(std::string_view lexicon_text, std::string_view edit_cost_text) {
    Engine engine;
    detail::EngineStorage& storage = detail::engine_storage(engine);
    detail::parse_lexicon(storage, lexicon_text);
    detail::parse_edit_costs(storage.edit_rules, edit_cost_text);
    storage.layout = LayoutId::Standard;
    storage.candidate_index = build_candidate_index(storage.candidates);
    return engine;
}

std::optional<std::uint16_t> word_score(const Engine& engine, std::string_view word) {
    if (const std::uint16_t* score = detail::engine_storage(engine).word_scores.find(word)) {
        return *score;
    }
    return std::nullopt;
}

bool is_known_word(const Engine& engine, std::string_view word) {
    return detail::engine_storage(engine).word_scores.contains(word);
}

std::optional<std::string_view> contraction_replacement(const Engine& engine,
                                                        std::string_view typed) {
    if (const std::string_view* replacement =
            detail::engine_storage(engine).contractions.find(typed)) {
        return *replacement;
    }
    return std::nullopt;
}

std::span<const EditRule> edit_rules_for(const Engine& engine, std::string_view from) {
    const EditRuleTable& table = detail::engine_storage(engine).edit_rules;
    const EditRuleRange* range = table.by_from.find(from);
    if (range == nullptr) {
        return {};
    }
    return std::span<const EditRule>(table.rules).subspan(range->first, range->count);
}

std::span<const CandidateEntry> candidate_list(const Engine& engine) {
    return detail::engine_storage(engine).candidates;
}

LayoutId engine_layout(const Engine& engine) {
    return detail::engine_storage(engine).layout;
}

std::size_t known_word_count(const Engine& engine) {
    return detail::engine_storage(engine).word_scores.size();
}

std::size_t learned_word_count(const Engine& engine) {
    const std::deque<std::string>& learned = detail::engine_storage(engine).learned_words;
    return static_cast<std::size_t>(std::count_if(
        learned.begin(), learned.end(), [](const std::string& word) { return !word.empty(); }));
}

std::size_t edit_rule_count(const Engine& engine) {
    return detail::engine_storage(engine).edit_rules.rules.size();
}

std::size_t table_bytes(const Engine& engine) {
    const detail::EngineStorage& s = detail::engine_storage(engine);
    return s.word_scores.allocated_bytes() + s.contractions.allocated_bytes() +
           s.candidates.capacity() * sizeof(CandidateEntry) +
           s.edit_rules.by_from.allocated_bytes() +
           s.edit_rules.rules.capacity() * sizeof(EditRule) + s.edit_rules.by_to.allocated_bytes() +
           s.edit_rules.rules_by_to.capacity() * sizeof(RuleByTo);
}

} // namespace pellix
