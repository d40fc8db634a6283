// Using a block of tables in place: the header check and the views, and the
// word table's lookup.
#include "context_model.hpp"
#include "engine_tables.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace pellix::detail {

namespace {

// The strictest alignment of a record (a double or a 64-bit count).
constexpr std::size_t RECORD_ALIGNMENT = 8;

// The records are copied byte for byte between machines of one byte order.
template <class Record>
constexpr bool plain_record =
    std::is_trivially_copyable_v<Record>&& std::has_unique_object_representations_v<Record>;
// The sizes are pinned because the block is read in place: if a record grew, each one after the
// first in its section would be read from the wrong offset. A change here also calls for a new
// TABLES_FORMAT.
static_assert(plain_record<WordSlot> && sizeof(WordSlot) == 8);
static_assert(plain_record<LongWord> && sizeof(LongWord) == 12);
static_assert(plain_record<CandidateRecord> && sizeof(CandidateRecord) == 8);
static_assert(plain_record<ContractionRecord> && sizeof(ContractionRecord) == 16);
static_assert(plain_record<RuleGroupRecord> && sizeof(RuleGroupRecord) == 16);
// A record with a double cannot pass plain_record, since 0.0 and -0.0 are equal with different
// bytes. The size check stands in for it: 8 bytes of TextPiece and 8 of cost leave no room for
// padding.
static_assert(std::is_trivially_copyable_v<EditRuleRecord> && sizeof(EditRuleRecord) == 16);
static_assert(std::is_trivially_copyable_v<RuleByTo> && sizeof(RuleByTo) == 16);
static_assert(plain_record<CandidateGroupExtent> && sizeof(CandidateGroupExtent) == 16);
static_assert(plain_record<SignatureBlock> && sizeof(SignatureBlock) == 62 * 8);
static_assert(plain_record<ContextWordRecord> && sizeof(ContextWordRecord) == 12);
static_assert(plain_record<ContextPairRecord> && sizeof(ContextPairRecord) == 16);
// The fixed fields take 104 bytes and each section's place 16, so with 19 sections the header is
// 408 bytes long.
static_assert(std::is_trivially_copyable_v<TablesHeader> &&
              sizeof(TablesHeader) == 104 + 16 * TABLE_SECTIONS);

// The records of one section, or nothing when they do not lie inside the block.
template <class Record>
bool section(std::span<const std::byte> block, const TablesHeader& header, TableSection which,
             std::span<const Record>& records) {
    const SectionPlace place = header.sections[static_cast<std::size_t>(which)];
    // The offset is checked before it is subtracted, so the difference cannot wrap, and dividing
    // avoids a product of count and size that could overflow. In a block of 1000 bytes, a section
    // at 960 has 40 bytes left and so room for at most five 8-byte records.
    if (place.offset % TABLES_ALIGNMENT != 0 || place.offset > block.size() ||
        place.count > (block.size() - place.offset) / sizeof(Record)) {
        return false;
    }
    // The writer put records of this type here (or the build embedded what it
    // wrote), and the block is aligned for them.
    records = {reinterpret_cast<const Record*>(block.data() + place.offset),
               static_cast<std::size_t>(place.count)};
    return true;
}

// Checks that each length's group of candidates stays inside the index arrays, whose own sizes the
// section checks have already settled. An extent's place in the list is the candidate length it
// stands for.
bool index_fits(std::span<const CandidateGroupExtent> extents, std::size_t positions,
                std::size_t blocks, std::size_t words) {
    // One extent for each length from 0 to the longest; view_tables relies on this exact number
    // when it makes a span of fixed size.
    if (extents.size() != LONGEST_INDEXED_CANDIDATE + 1) {
        return false;
    }
    for (std::size_t length = 0; length < extents.size(); ++length) {
        const CandidateGroupExtent& e = extents[length];
        // Rounds up, because a group that fills only part of its last block still occupies the
        // whole block.
        const std::size_t block_count =
            (std::size_t{e.count} + SIGNATURE_BLOCK - 1) / SIGNATURE_BLOCK;
        // The operands are widened first so that the sums are worked out in std::size_t. A group
        // of 3 words of length 5 that starts at byte 100 needs the word bytes to reach at least
        // 115.
        if (std::size_t{e.first} + e.count > positions ||
            std::size_t{e.first_block} + block_count > blocks ||
            std::size_t{e.first_byte} + std::size_t{e.count} * length > words) {
            return false;
        }
    }
    return true;
}

} // namespace

// Linear probing from the word's home slot until the word or an empty slot turns up. It must use
// the same hash, mask and step as word_table, which placed the words.
std::optional<std::uint16_t> find_word(const WordTable& table, std::string_view word) {
    // Without slots the mask below would wrap to the largest number and the first probe would read
    // outside the table.
    if (table.slots.empty()) {
        return std::nullopt;
    }
    const std::uint64_t h = hash_bytes(word);
    const std::uint8_t tag = word_tag(h);
    // Works as a remainder only because the number of slots is a power of two: with 16 slots the
    // mask is 15, and the probe after slot 15 is slot 0.
    const std::size_t mask = table.slots.size() - 1;
    for (std::size_t at = h & mask;; at = (at + 1) & mask) {
        const std::uint8_t seen = table.tags[at];
        // A used tag has its top bit set, so 0 can only mean an empty slot. The writer would have
        // put the word here at the latest, so the search can stop. The loop has no other end for
        // an unknown word, which is why the table must keep a free slot.
        if (seen == 0) {
            return std::nullopt;
        }
        const WordSlot& slot = table.slots[at];
        // The cheap tests come first, so the text is touched only when tag and length agree. The
        // tag is made from the hash's top seven bits and the slot from its low ones, so words that
        // share a home slot can still differ in their tags.
        if (seen == tag && slot.length == word.size() &&
            std::memcmp(table.text + slot.offset, word.data(), word.size()) == 0) {
            return slot.score;
        }
    }
}

std::optional<TableViews> view_tables(std::span<const std::byte> block,
                                      std::string_view lexicon_text,
                                      std::string_view edit_cost_text) {
    TablesHeader header;
    // The size must be known to cover the header before it is copied. Sections start at multiples
    // of 64 from the block's start, so an aligned start makes them aligned for their records too.
    if (block.size() < sizeof header ||
        reinterpret_cast<std::uintptr_t>(block.data()) % RECORD_ALIGNMENT != 0) {
        return std::nullopt;
    }
    std::memcpy(&header, block.data(), sizeof header);
    // The sizes are compared before the fingerprints, so a text of another length is turned away
    // without being hashed. The total size catches a block that was cut short.
    if (header.magic != TABLES_MAGIC || header.format != TABLES_FORMAT ||
        header.byte_order != TABLES_BYTE_ORDER || header.total_bytes != block.size() ||
        header.lexicon_bytes != lexicon_text.size() ||
        header.edit_cost_bytes != edit_cost_text.size() ||
        header.lexicon_fingerprint != lexicon_fingerprint(lexicon_text) ||
        header.edit_cost_fingerprint != edit_cost_fingerprint(edit_cost_text)) {
        return std::nullopt;
    }
    TableViews views;
    std::span<const CandidateGroupExtent> extents;
    std::span<const std::uint32_t> positions;
    std::span<const std::uint16_t> scores;
    std::span<const SignatureBlock> blocks;
    std::span<const char> words;
    // Each call fills one span, and the first failure returns nothing, so half-filled views never
    // leave this function. The context model's check stands last because it needs all five of its
    // spans.
    if (!section(block, header, TableSection::WordSlots, views.words.slots) ||
        !section(block, header, TableSection::WordTags, views.words.tags) ||
        !section(block, header, TableSection::LongWords, views.long_words) ||
        !section(block, header, TableSection::Candidates, views.candidates) ||
        !section(block, header, TableSection::Contractions, views.contractions) ||
        !section(block, header, TableSection::FromGroups, views.from_groups) ||
        !section(block, header, TableSection::EditRules, views.edit_rules) ||
        !section(block, header, TableSection::ToGroups, views.to_groups) ||
        !section(block, header, TableSection::RulesByTo, views.rules_by_to) ||
        !section(block, header, TableSection::IndexExtents, extents) ||
        !section(block, header, TableSection::IndexPositions, positions) ||
        !section(block, header, TableSection::IndexScores, scores) ||
        !section(block, header, TableSection::IndexBlocks, blocks) ||
        !section(block, header, TableSection::IndexWords, words) ||
        !section(block, header, TableSection::ContextText, views.context_model.text) ||
        !section(block, header, TableSection::ContextWords, views.context_model.words) ||
        !section(block, header, TableSection::ContextFollowers, views.context_model.followers) ||
        !section(block, header, TableSection::ContextPairs, views.context_model.pairs) ||
        !section(block, header, TableSection::ContextPairFollowers,
                 views.context_model.pair_followers) ||
        !context_model_closes(views.context_model)) {
        return std::nullopt;
    }
    const std::size_t slots = views.words.slots.size();
    // Tags and slots are read with one index and must be equally many. The word count must stay
    // below the slots so that one is left empty: 16 slots allow at most 15 words. With no slots,
    // max gives 1 and only a count of 0 passes.
    if (views.words.tags.size() != slots || (slots != 0 && !std::has_single_bit(slots)) ||
        header.word_count >= std::max<std::size_t>(slots, 1) || scores.size() != positions.size() ||
        !index_fits(extents, positions.size(), blocks.size(), words.size())) {
        return std::nullopt;
    }
    // The block holds offsets only; the address they count from is that of the text in this
    // process.
    views.words.text = lexicon_text.data();
    views.words.count = static_cast<std::size_t>(header.word_count);
    views.candidate_index =
        view_candidate_index(std::span<const CandidateGroupExtent, LONGEST_INDEXED_CANDIDATE + 1>(
                                 extents.data(), LONGEST_INDEXED_CANDIDATE + 1),
                             positions.data(), scores.data(), blocks.data(), words.data());
    views.longest_to = static_cast<std::size_t>(header.longest_to);
    views.least_cost_per_distance = header.least_cost_per_distance;
    views.from_groups_count = header.from_groups;
    return views;
}

} // namespace pellix::detail
