// Making the block of tables from the two texts: the reference parsers build
// the maps, lists and index, which are then written out as records.
#include "context_model.hpp"
#include "engine_tables.hpp"
#include "text_parse.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace pellix::detail {

namespace {

// Parses the texts and lays the results out as one block, with room for the header first, the
// sections after it and the finished header copied in last. make_tables runs the steps: the
// parsers return views into the text, these become 32-bit offsets, and BlockWriter appends the
// records and notes in the header where they landed. Maps are sorted before they are written, so
// their internal order does not show in the block. view_tables calls the same fingerprint
// functions when it reads, so both sides must keep to one definition.
constexpr std::size_t LONGEST_READ_TEXT = std::numeric_limits<std::uint32_t>::max();
// A slot keeps the length in 16 bits: a word of 65,535 bytes still fits, and one of 65,536 becomes
// a LongWord.
constexpr std::size_t LONGEST_SLOT_WORD = std::numeric_limits<std::uint16_t>::max();

// The offset is the distance between two addresses, so `piece` must be a view into `text` itself
// and not into a copy.
TextPiece piece_of(std::string_view text, std::string_view piece) {
    // An empty view may point anywhere or nowhere, so it is written as offset 0 and length 0
    // without using its address.
    if (piece.empty()) {
        return {};
    }
    return {static_cast<std::uint32_t>(piece.data() - text.data()),
            static_cast<std::uint32_t>(piece.size())};
}

struct WordTableArrays {
    std::vector<WordSlot> slots;
    std::vector<std::uint8_t> tags;
    std::vector<LongWord> long_words;
    std::size_t count = 0;
};

// Open addressing with linear probing at a load of at most 3/4, filled in
// text order, so that the commonest words sit nearest their home slots.
WordTableArrays word_table(const ParsedLexicon& parsed, std::string_view text) {
    WordTableArrays table;
    const std::size_t words = parsed.word_order.size();
    // Asking for a third more than the words, plus one, before rounding up to a power of two keeps
    // the load within 3/4: 47 words ask for 63 and get 64 slots, 48 ask for 65 and get 128. The
    // minimum of 16 gives even an empty lexicon a table with free slots.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, words + words / 3 + 1));
    table.slots.resize(slots);
    // The new tags are all zero, which is the mark of an empty slot.
    table.tags.resize(slots);
    const std::size_t mask = slots - 1;
    // Both tables miss the cache on nearly every word: the slots of a word a
    // few places ahead are fetched while this one is entered.
    constexpr std::size_t AHEAD = 16;
    // Hashed in a pass of their own, because the prefetch below needs the hash of a word 16 places
    // ahead of the one being entered.
    std::vector<std::uint64_t> hashes(words);
    for (std::size_t i = 0; i < words; ++i) {
        hashes[i] = hash_bytes(parsed.word_order[i]);
    }
    for (std::size_t i = 0; i < words; ++i) {
        if (i + AHEAD < words) {
            parsed.word_scores.prefetch(hashes[i + AHEAD]);
#if defined(__GNUC__)
            __builtin_prefetch(&table.tags[hashes[i + AHEAD] & mask]);
            __builtin_prefetch(&table.slots[hashes[i + AHEAD] & mask]);
#endif
        }
        const std::string_view word = parsed.word_order[i];
        // Used without a test for null: each word in word_order must have its score in
        // word_scores.
        const std::uint16_t score = *parsed.word_scores.find(word);
        if (word.size() > LONGEST_SLOT_WORD) {
            table.long_words.push_back(LongWord{piece_of(text, word).offset,
                                                static_cast<std::uint32_t>(word.size()), score, 0});
            continue;
        }
        const std::uint64_t h = hashes[i];
        std::size_t at = h & mask;
        // The words passed on the way are not compared, so word_order must name each word once. If
        // slot 15 of 16 is taken, the next one tried is slot 0.
        while (table.tags[at] != 0) {
            at = (at + 1) & mask;
        }
        table.tags[at] = word_tag(h);
        table.slots[at] = WordSlot{static_cast<std::uint32_t>(word.data() - text.data()),
                                   static_cast<std::uint16_t>(word.size()), score};
        ++table.count;
    }
    return table;
}

// Groups of a map by the first rule of their range, so that the records do
// not depend on the map's layout.
std::vector<RuleGroupRecord> group_records(const StringMap<EditRuleRange>& groups,
                                           std::string_view text) {
    std::vector<RuleGroupRecord> records;
    groups.for_each([&](std::string_view fragment, const EditRuleRange& range) {
        records.push_back({piece_of(text, fragment), range});
    });
    std::sort(records.begin(), records.end(),
              [](const RuleGroupRecord& a, const RuleGroupRecord& b) {
                  return a.range.first < b.range.first;
              });
    return records;
}

// Appends sections to a block, each at the next aligned place.
class BlockWriter {
public:
    // The block starts with zeroed room for the header, so that the sections' offsets already
    // count it. The expected size only saves reallocations; a wrong guess does no harm.
    explicit BlockWriter(std::size_t expected) : bytes_(sizeof(TablesHeader)) {
        bytes_.reserve(expected);
    }

    template <class Record>
    void add(TablesHeader& header, TableSection section, std::span<const Record> records) {
        // Rounds the end up to a multiple of 64 and fills the gap with zeros. After the 408-byte
        // header the first section therefore starts at 448.
        bytes_.resize((bytes_.size() + TABLES_ALIGNMENT - 1) / TABLES_ALIGNMENT * TABLES_ALIGNMENT);
        // Noted before the block grows, while its size is still the section's start. The count is
        // in records, not bytes, as the reader expects.
        header.sections[static_cast<std::size_t>(section)] = {bytes_.size(), records.size()};
        const std::size_t size = records.size_bytes();
        bytes_.resize(bytes_.size() + size);
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (size > 0) {
            std::memcpy(bytes_.data() + bytes_.size() - size, records.data(), size);
        }
    }

    // A span parameter cannot deduce its record type from a vector, so this form makes the
    // conversion for the caller.
    template <class Record>
    void add(TablesHeader& header, TableSection section, const std::vector<Record>& records) {
        add(header, section, std::span<const Record>(records));
    }

    // The total size is known only now, and each add has changed the header, so it is copied over
    // the reserved room last. The bytes are moved out, so a writer can finish only once.
    OwnedTables finish(TablesHeader& header) {
        header.total_bytes = bytes_.size();
        std::memcpy(bytes_.data(), &header, sizeof header);
        OwnedTables tables;
        tables.bytes = std::move(bytes_);
        return tables;
    }

private:
    std::vector<std::byte> bytes_;
};

} // namespace

// Hashes the first and the last 64 KiB, which keeps the check quick at start-up however long the
// lexicon is. In a shorter text both pieces are the whole text and their hashes are equal; without
// the rotation they would cancel out in the exclusive or and leave only the size.
std::uint64_t lexicon_fingerprint(std::string_view lexicon_text) {
    const std::size_t span = std::min(lexicon_text.size(), FINGERPRINT_SPAN);
    const std::uint64_t head = hash_bytes(lexicon_text.substr(0, span));
    const std::uint64_t tail = hash_bytes(lexicon_text.substr(lexicon_text.size() - span));
    return head ^ std::rotl(tail, 17) ^ lexicon_text.size();
}

std::uint64_t edit_cost_fingerprint(std::string_view edit_cost_text) {
    return hash_bytes(edit_cost_text);
}

OwnedTables make_tables(std::string_view lexicon_text, std::string_view edit_cost_text,
                        std::string_view context_model_text) {
    // Cut before anything is parsed, so that each offset fits in 32 bits and the header describes
    // exactly the bytes that were read.
    const std::string_view lexicon = lexicon_text.substr(0, LONGEST_READ_TEXT);
    const std::string_view edit_costs = edit_cost_text.substr(0, LONGEST_READ_TEXT);
    const ParsedLexicon parsed = parse_lexicon(lexicon);
    EditRuleTable rules;
    parse_edit_costs(rules, edit_costs);

    TablesHeader header;
    header.magic = TABLES_MAGIC;
    header.format = TABLES_FORMAT;
    header.byte_order = TABLES_BYTE_ORDER;
    header.lexicon_bytes = lexicon.size();
    header.lexicon_fingerprint = lexicon_fingerprint(lexicon);
    header.edit_cost_bytes = edit_costs.size();
    header.edit_cost_fingerprint = edit_cost_fingerprint(edit_costs);
    header.longest_to = rules.longest_to;
    header.least_cost_per_distance = rules.least_cost_per_distance;
    header.from_groups = rules.from_groups;
    if (!context_model_text.empty()) {
        header.context_model_bytes = context_model_text.size();
        header.context_model_fingerprint = hash_bytes(context_model_text);
    }

    const WordTableArrays words = word_table(parsed, lexicon);
    // About what the sections take, so that the block seldom grows.
    BlockWriter block(words.slots.size() * (sizeof(WordSlot) + 1) + lexicon.size() / 2 +
                      edit_costs.size() * 4 + TABLES_ALIGNMENT * TABLE_SECTIONS);
    // Only the words that got a slot are counted. view_tables compares this number with the number
    // of slots, so the long words must stay out of it.
    header.word_count = words.count;
    block.add(header, TableSection::WordSlots, words.slots);
    block.add(header, TableSection::WordTags, words.tags);
    block.add(header, TableSection::LongWords, words.long_words);

    std::vector<CandidateRecord> candidates;
    candidates.reserve(parsed.candidates.size());
    // Written in the order of the parsed list, the same list that the candidate index further down
    // is made from.
    for (const CandidateEntry& entry : parsed.candidates) {
        candidates.push_back({piece_of(lexicon, entry.word).offset,
                              static_cast<std::uint16_t>(entry.word.size()), entry.score});
    }
    block.add(header, TableSection::Candidates, candidates);

    std::vector<ContractionRecord> contractions;
    parsed.contractions.for_each([&](std::string_view typed, std::string_view replacement) {
        contractions.push_back({piece_of(lexicon, typed), piece_of(lexicon, replacement)});
    });
    // The map yields its entries in an order of its own; sorting by where the typed form stands in
    // the lexicon makes the section depend on the text alone.
    std::sort(contractions.begin(), contractions.end(),
              [](const ContractionRecord& a, const ContractionRecord& b) {
                  return a.typed.offset < b.typed.offset;
              });
    block.add(header, TableSection::Contractions, contractions);

    block.add(header, TableSection::FromGroups, group_records(rules.by_from, edit_costs));
    std::vector<EditRuleRecord> edit_rules;
    edit_rules.reserve(rules.rules.size());
    // The order must stay as parsed, because the groups' ranges are positions in this list.
    for (const EditRule& rule : rules.rules) {
        edit_rules.push_back({piece_of(edit_costs, rule.to), rule.cost});
    }
    block.add(header, TableSection::EditRules, edit_rules);
    block.add(header, TableSection::ToGroups, group_records(rules.by_to, edit_costs));
    block.add(header, TableSection::RulesByTo, rules.rules_by_to);

    const CandidateIndexArrays index = candidate_index_arrays(parsed.candidates);
    block.add(header, TableSection::IndexExtents,
              std::span<const CandidateGroupExtent>(index.extents));
    block.add(header, TableSection::IndexPositions, index.positions);
    block.add(header, TableSection::IndexScores, index.scores);
    block.add(header, TableSection::IndexBlocks, index.signature_blocks);
    block.add(header, TableSection::IndexWords, index.words);

    // Done for an empty text too: the reader asks for all sections, so those of the model are
    // written even when there is no model text.
    const ContextModelArrays model = make_context_model(context_model_text);
    block.add(header, TableSection::ContextText, model.text);
    block.add(header, TableSection::ContextWords, model.words);
    block.add(header, TableSection::ContextFollowers, model.followers);
    block.add(header, TableSection::ContextPairs, model.pairs);
    block.add(header, TableSection::ContextPairFollowers, model.pair_followers);
    return block.finish(header);
}

} // namespace pellix::detail
