// The engine's read-only tables as one block of bytes that the program uses in
// place: the known words as a hash table, the candidate list, the candidate
// index, the contraction and edit rules in the compact form that the
// engine's small mutable maps are filled from, and the context model. The build makes the block for
// the compiled-in texts (pellix-tablegen) and embeds it next to them; for
// other texts Engine::build makes the same block at start-up. Every reference
// into a text is a byte offset, so the block means the same wherever it is
// mapped.
//
// Layout: a TablesHeader, then the sections it lists, each 64-byte aligned.
// All numbers are in the byte order of the machine that wrote the block
// (checked through `byte_order`); records are fixed-size and padding-free.
#pragma once

#include "pellix/candidate_index.hpp"
#include "pellix/engine.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pellix::detail {

// The tag of a word whose hash_bytes is `h`.
inline std::uint8_t word_tag(std::uint64_t h) {
    return static_cast<std::uint8_t>(0x80U | (h >> 57));
}

// A word the table cannot hold (longer than a WordSlot's length allows).
struct LongWord {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint16_t score = 0;
    std::uint16_t unused = 0;
};

// A piece of one of the texts.
struct TextPiece {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct ContractionRecord {
    TextPiece typed; // of the lexicon text
    TextPiece replacement;
};

// One `from` or `to` group of the edit rules: its fragment (of the edit-cost
// text) and its range of rules.
struct RuleGroupRecord {
    TextPiece fragment;
    EditRuleRange range;
};

struct EditRuleRecord {
    TextPiece to;
    double cost = 0.0;
};

enum class TableSection : std::uint32_t {
    WordSlots,
    WordTags,
    LongWords,
    Candidates,
    Contractions,
    FromGroups,
    EditRules,
    ToGroups,
    RulesByTo,
    IndexExtents,
    IndexPositions,
    IndexScores,
    IndexBlocks,
    IndexWords,
    ContextText,
    ContextWords,
    ContextFollowers,
    ContextPairs,
    ContextPairFollowers,
    Count
};
inline constexpr std::size_t TABLE_SECTIONS = static_cast<std::size_t>(TableSection::Count);

struct SectionPlace {
    std::uint64_t offset = 0; // from the start of the block
    std::uint64_t count = 0;  // records
};

inline constexpr std::array<char, 8> TABLES_MAGIC = {'P', 'E', 'L', 'L', 'I', 'X', 'T', 'B'};
// Raised whenever a record or the header changes.
inline constexpr std::uint32_t TABLES_FORMAT = 2;
inline constexpr std::uint32_t TABLES_BYTE_ORDER = 0x01020304;
inline constexpr std::size_t TABLES_ALIGNMENT = 64;
// How much of each end of the lexicon text the header's fingerprint covers
// (the edit-cost text it covers whole).
inline constexpr std::size_t FINGERPRINT_SPAN = 64 * 1024;

struct TablesHeader {
    std::array<char, 8> magic{};
    std::uint32_t format = 0;
    std::uint32_t byte_order = 0;
    std::uint64_t total_bytes = 0;
    std::uint64_t lexicon_bytes = 0;
    std::uint64_t lexicon_fingerprint = 0;
    std::uint64_t edit_cost_bytes = 0;
    std::uint64_t edit_cost_fingerprint = 0;
    // Of the context model's text, which the program does not hold: a record
    // of what the block was made from (0 and 0 without a model).
    std::uint64_t context_model_bytes = 0;
    std::uint64_t context_model_fingerprint = 0;
    std::uint64_t word_count = 0; // words in the word table
    std::uint64_t longest_to = 0;
    double least_cost_per_distance = 0.0;
    std::uint32_t from_groups = 0;
    std::uint32_t unused = 0;
    std::array<SectionPlace, TABLE_SECTIONS> sections{};
};

// The fingerprints a header records of the two texts.
std::uint64_t lexicon_fingerprint(std::string_view lexicon_text);
std::uint64_t edit_cost_fingerprint(std::string_view edit_cost_text);

// A block of tables in memory of its own (the allocator aligns it for every
// record).
struct OwnedTables {
    std::vector<std::byte> bytes;
    std::span<const std::byte> view() const { return bytes; }
};

// Makes the tables of two texts with the reference parsers, and of a context
// model's text (an empty one: no model). Texts of 4 GiB or more are read up
// to that size.
OwnedTables make_tables(std::string_view lexicon_text, std::string_view edit_cost_text,
                        std::string_view context_model_text = {});

std::optional<std::uint16_t> find_word(const WordTable& table, std::string_view word);

// The tables of a block as views, once its header and section bounds have been
// checked against the two texts it must have been made from.
struct TableViews {
    WordTable words;
    std::span<const LongWord> long_words;
    std::span<const CandidateRecord> candidates;
    std::span<const ContractionRecord> contractions;
    std::span<const RuleGroupRecord> from_groups;
    std::span<const EditRuleRecord> edit_rules;
    std::span<const RuleGroupRecord> to_groups;
    std::span<const RuleByTo> rules_by_to;
    CandidateIndex candidate_index;
    ContextModel context_model;
    std::size_t longest_to = 0;
    double least_cost_per_distance = 0.0;
    std::uint32_t from_groups_count = 0;
};

// Nothing when the block is not one made from these texts in this format and
// byte order, or is damaged where the header check can tell.
std::optional<TableViews> view_tables(std::span<const std::byte> block,
                                      std::string_view lexicon_text,
                                      std::string_view edit_cost_text);

// The block made from the compiled-in texts when the program was built
// (empty in the tool that makes it).
std::span<const std::byte> embedded_tables();

} // namespace pellix::detail
