// Building the engine from its two texts, and the read access the decision
// code uses.
#include "engine_storage.hpp"
#include "engine_tables.hpp"
#include "pellix/engine.hpp"
#include "pellix/languages.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace pellix {

namespace {

// Turns a lexicon text and an edit-cost text into an engine by way of one block of tables, and
// answers lookups on the result. Both forms of build cut the texts to what a 32-bit offset can
// reach, obtain a block, have view_tables check it and let use_tables fill the storage. The filled
// storage refers to the texts and the block, so the texts must outlive the engine, while a block
// made here is kept alive in own_tables. The functions after build only read that storage.
constexpr std::size_t LONGEST_READ_TEXT = std::numeric_limits<std::uint32_t>::max();

// Compares address and size, not content, so the test costs nothing on a large text. An equal copy
// elsewhere in memory counts as different and merely gets its tables made anew.
bool same_text(std::string_view a, std::string_view b) {
    return a.data() == b.data() && a.size() == b.size();
}

// Fills the engine from checked tables: views for the large read-only ones,
// the small maps (which learning changes, or which hold views) filled anew.
void use_tables(detail::EngineStorage& storage, const detail::TableViews& tables,
                std::string_view lexicon, std::string_view edit_costs) {
    storage.words = tables.words;
    // Words too long for a WordSlot go into added_words, the map that word_score tries after the
    // table.
    for (const detail::LongWord& word : tables.long_words) {
        storage.added_words.insert_or_assign(lexicon.substr(word.offset, word.length), word.score);
    }
    storage.candidates = CandidateList(lexicon.data(), tables.candidates);
    storage.candidate_index = tables.candidate_index;
    auto piece = [](std::string_view text, detail::TextPiece p) {
        return text.substr(p.offset, p.length);
    };
    storage.contractions.reserve(tables.contractions.size());
    for (const detail::ContractionRecord& rule : tables.contractions) {
        storage.contractions.insert_or_assign(piece(lexicon, rule.typed),
                                              piece(lexicon, rule.replacement));
    }
    EditRuleTable& rules = storage.edit_rules;
    rules.by_from.reserve(tables.from_groups.size());
    // A group's range holds positions in rules.rules, so the loop below must append the rules in
    // exactly the order of their records.
    for (const detail::RuleGroupRecord& group : tables.from_groups) {
        rules.by_from.insert_or_assign(piece(edit_costs, group.fragment), group.range);
    }
    rules.rules.reserve(tables.edit_rules.size());
    for (const detail::EditRuleRecord& rule : tables.edit_rules) {
        rules.rules.push_back({piece(edit_costs, rule.to), rule.cost});
    }
    rules.by_to.reserve(tables.to_groups.size());
    for (const detail::RuleGroupRecord& group : tables.to_groups) {
        rules.by_to.insert_or_assign(piece(edit_costs, group.fragment), group.range);
    }
    rules.rules_by_to.assign(tables.rules_by_to.begin(), tables.rules_by_to.end());
    rules.longest_to = tables.longest_to;
    rules.from_groups = tables.from_groups_count;
    rules.least_cost_per_distance = tables.least_cost_per_distance;
    storage.context_model = tables.context_model;
}

} // namespace

Engine Engine::build(std::string_view lexicon_text, std::string_view edit_cost_text) {
    Engine engine;
    detail::EngineStorage& storage = detail::engine_storage(engine);
    // The same cut as in make_tables, so that the sizes and fingerprints in the header match these
    // views. A shorter text keeps its address and size, which same_text depends on.
    const std::string_view lexicon = lexicon_text.substr(0, LONGEST_READ_TEXT);
    const std::string_view edit_costs = edit_cost_text.substr(0, LONGEST_READ_TEXT);
    std::optional<detail::TableViews> tables;
    if (same_text(lexicon, embedded_lexicon_text()) &&
        same_text(edit_costs, embedded_edit_cost_text())) {
        tables = detail::view_tables(detail::embedded_tables(), lexicon, edit_costs);
    }
    // Also reached when the embedded block fails its check, for instance because it is empty; the
    // engine then makes its own tables.
    if (!tables) {
        detail::OwnedTables made = detail::make_tables(lexicon, edit_costs);
        tables = detail::view_tables(made.view(), lexicon, edit_costs);
        // Moving the vector hands over its buffer, so the views in `tables` stay valid. A copy
        // would leave them pointing into memory that is freed with `made`.
        storage.own_tables = std::move(made.bytes);
    }
    // Tables just made always pass their check; should they not, the engine
    // knows nothing and so corrects nothing.
    if (tables) {
        use_tables(storage, *tables, lexicon, edit_costs);
    }
    storage.layout = LayoutId::Standard;
    return engine;
}

Engine Engine::build(std::string_view lexicon_text, std::string_view edit_cost_text,
                     std::string_view context_model_text) {
    Engine engine;
    detail::EngineStorage& storage = detail::engine_storage(engine);
    const std::string_view lexicon = lexicon_text.substr(0, LONGEST_READ_TEXT);
    const std::string_view edit_costs = edit_cost_text.substr(0, LONGEST_READ_TEXT);
    // The embedded block is not tried here: view_tables compares only the lexicon and edit-cost
    // texts, so it could not tell which context model a block was made from.
    detail::OwnedTables made = detail::make_tables(lexicon, edit_costs, context_model_text);
    if (const std::optional<detail::TableViews> tables =
            detail::view_tables(made.view(), lexicon, edit_costs)) {
        storage.own_tables = std::move(made.bytes);
        use_tables(storage, *tables, lexicon, edit_costs);
    }
    storage.layout = LayoutId::Standard;
    return engine;
}

// Tries the hash table first and then added_words, which holds the words that have no slot in it.
std::optional<std::uint16_t> word_score(const Engine& engine, std::string_view word) {
    const detail::EngineStorage& storage = detail::engine_storage(engine);
    if (const std::optional<std::uint16_t> score = detail::find_word(storage.words, word)) {
        return score;
    }
    if (const std::uint16_t* score = storage.added_words.find(word)) {
        return *score;
    }
    return std::nullopt;
}

bool is_known_word(const Engine& engine, std::string_view word) {
    if (word_score(engine, word).has_value()) {
        return true;
    }
    // Only a word with a byte of 0x80 or more can have an accent, as in "café", where UTF-8 writes
    // the last letter as 0xC3 0xA9. Plain ASCII words skip the second lookup.
    const bool ascii = std::all_of(word.begin(), word.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && is_accented_english_word(word);
}

std::optional<std::string_view> contraction_replacement(const Engine& engine,
                                                        std::string_view typed) {
    if (const std::string_view* replacement =
            detail::engine_storage(engine).contractions.find(typed)) {
        return *replacement;
    }
    return std::nullopt;
}

// The result is a view into the engine's own rule vector, valid only while that vector is
// unchanged. A range with first 4 and count 2 gives rules 4 and 5; a fragment without a group
// gives an empty span.
std::span<const EditRule> edit_rules_for(const Engine& engine, std::string_view from) {
    const EditRuleTable& table = detail::engine_storage(engine).edit_rules;
    const EditRuleRange* range = table.by_from.find(from);
    if (range == nullptr) {
        return {};
    }
    return std::span<const EditRule>(table.rules).subspan(range->first, range->count);
}

CandidateList candidate_list(const Engine& engine) {
    return detail::engine_storage(engine).candidates;
}

LayoutId engine_layout(const Engine& engine) {
    return detail::engine_storage(engine).layout;
}

// The table's count leaves out the long words, which use_tables put into added_words, so the sum
// does not count them twice.
std::size_t known_word_count(const Engine& engine) {
    const detail::EngineStorage& storage = detail::engine_storage(engine);
    return storage.words.count + storage.added_words.size();
}

std::size_t learned_word_count(const Engine& engine) {
    return detail::engine_storage(engine).learned_words.size();
}

std::size_t edit_rule_count(const Engine& engine) {
    return detail::engine_storage(engine).edit_rules.rules.size();
}

// Adds up reserved capacity rather than used size. An engine running on the embedded block has an
// empty own_tables, so that block adds nothing here, while a block made at start-up counts in
// full.
std::size_t table_bytes(const Engine& engine) {
    const detail::EngineStorage& s = detail::engine_storage(engine);
    return s.added_words.allocated_bytes() + s.contractions.allocated_bytes() +
           s.edit_rules.by_from.allocated_bytes() +
           s.edit_rules.rules.capacity() * sizeof(EditRule) + s.edit_rules.by_to.allocated_bytes() +
           s.edit_rules.rules_by_to.capacity() * sizeof(RuleByTo) + s.own_tables.capacity();
}

} // namespace pellix
