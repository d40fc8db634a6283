// The tables made when the program is built against those Engine::build makes
// at start-up, the header check that refuses tables of other texts or a
// damaged block, and the words added on top of the read-only word table.
#include "../src/lib/context_model.hpp"
#include "../src/lib/engine_storage.hpp"
#include "../src/lib/engine_tables.hpp"
#include "pellix/correct.hpp"
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using pellix::Engine;
using pellix::detail::TablesHeader;

// Built on first use and then shared by the tests. It is const, so a test that teaches words has
// to build an engine of its own.
const Engine& shipped_engine() {
    static const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    return engine;
}

// The build adds the context model, whose text the program does not hold:
// everything before it is what start-up makes of the two texts.
TEST(EngineTables, BuiltWithTheProgramAreThoseMadeAtStartUp) {
    using pellix::detail::TableSection;
    const std::span<const std::byte> embedded = pellix::detail::embedded_tables();
    const pellix::detail::OwnedTables made = pellix::detail::make_tables(
        pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    TablesHeader built;
    TablesHeader start_up;
    // The header is copied out of the block below, so the block must be at least that long.
    ASSERT_GE(embedded.size(), sizeof built);
    std::memcpy(&built, embedded.data(), sizeof built);
    std::memcpy(&start_up, made.bytes.data(), sizeof start_up);
    // The sections from ContextText on belong to the context model; those before it come from the
    // two texts alone.
    const auto first_model = static_cast<std::size_t>(TableSection::ContextText);
    const std::size_t model_offset = built.sections[first_model].offset;
    EXPECT_NE(built.context_model_bytes, 0U);
    // Equal offsets mean that the sections before the model take up the same room in both blocks.
    EXPECT_EQ(model_offset, start_up.sections[first_model].offset);
    // Puts the start-up values in place of the fields the model may change, in the copied header
    // only. The single memcmp below then covers all the other header fields at once.
    for (std::size_t s = first_model; s < pellix::detail::TABLE_SECTIONS; ++s) {
        built.sections[s] = start_up.sections[s];
    }
    built.total_bytes = start_up.total_bytes;
    built.context_model_bytes = 0;
    built.context_model_fingerprint = 0;
    EXPECT_EQ(std::memcmp(&built, &start_up, sizeof built), 0);
    // Both blocks must reach the start of the model, or the comparison below would run past the
    // end of one.
    ASSERT_LE(model_offset, std::min(embedded.size(), made.bytes.size()));
    // Compares the contents between the header and the model; the headers differ in the model's
    // fields and were compared above.
    EXPECT_TRUE(std::equal(embedded.begin() + sizeof built, embedded.begin() + model_offset,
                           made.bytes.begin() + sizeof built));
}

TEST(EngineTables, TheShippedEngineUsesThemInPlace) {
    const pellix::detail::EngineStorage& storage = pellix::detail::engine_storage(shipped_engine());
    // An empty own_tables shows that this engine made no tables; the check below shows where it
    // reads them instead.
    EXPECT_TRUE(storage.own_tables.empty());
    const auto* begin = pellix::detail::embedded_tables().data();
    const auto* end = begin + pellix::detail::embedded_tables().size();
    const auto* slots = reinterpret_cast<const std::byte*>(storage.words.slots.data());
    // The word slots must lie between the first byte of the embedded block and its end, which a
    // copy elsewhere in memory would not.
    EXPECT_TRUE(slots >= begin && slots < end);
}

// An engine built from copies of the texts makes its tables at start-up; it
// must answer exactly as the shipped one does.
TEST(EngineTables, AnEngineFromCopiesOfTheTextsDecidesAlike) {
    // Copies with the same bytes at other addresses. They are static, so they outlive the engine
    // that keeps views into them.
    static const std::string lexicon(pellix::embedded_lexicon_text());
    static const std::string edit_costs(pellix::embedded_edit_cost_text());
    const Engine copy = Engine::build(lexicon, edit_costs);
    // Without tables of its own the copy would be compared with the very block the shipped engine
    // reads, and the test would show nothing.
    ASSERT_FALSE(pellix::detail::engine_storage(copy).own_tables.empty());
    const Engine& shipped = shipped_engine();
    EXPECT_EQ(pellix::known_word_count(copy), pellix::known_word_count(shipped));
    EXPECT_EQ(pellix::edit_rule_count(copy), pellix::edit_rule_count(shipped));
    ASSERT_EQ(pellix::candidate_list(copy).size(), pellix::candidate_list(shipped).size());
    // Misspellings, words with a contraction rule and a string of z's; having no fix must agree
    // between the engines just as a fix must.
    for (const char* word : {"teh", "thier", "recieve", "aardvak", "waht", "im", "dont", "occured",
                             "definately", "accomodation", "seperately", "zzzzzzz"}) {
        EXPECT_EQ(pellix::find_fix(copy, word), pellix::find_fix(shipped, word)) << word;
        EXPECT_EQ(pellix::word_score(copy, word), pellix::word_score(shipped, word)) << word;
    }
}

// What the check must refuse: each case damages a copy of the shipped block,
// or names other texts.
struct Damage {
    // apply may change the bytes, the copied header or both. With shorter_lexicon the block stays
    // intact and the text passed beside it loses its last byte.
    const char* what;
    std::function<void(std::vector<std::byte>&, TablesHeader&)> apply;
    bool shorter_lexicon = false;
};

TEST(EngineTables, TheHeaderCheckRefusesWhatDoesNotMatch) {
    const std::span<const std::byte> embedded = pellix::detail::embedded_tables();
    const std::string_view lexicon = pellix::embedded_lexicon_text();
    const std::string_view edit_costs = pellix::embedded_edit_cost_text();
    const std::vector<Damage> damages = {
        {"magic", [](auto&, TablesHeader& h) { h.magic[0] = 'X'; }},
        {"format", [](auto&, TablesHeader& h) { ++h.format; }},
        {"byte order", [](auto&, TablesHeader& h) { h.byte_order = 0x04030201; }},
        {"lexicon fingerprint", [](auto&, TablesHeader& h) { ++h.lexicon_fingerprint; }},
        {"edit-cost size", [](auto&, TablesHeader& h) { --h.edit_cost_bytes; }},
        {"truncated", [](auto& bytes, TablesHeader&) { bytes.resize(bytes.size() - 64); }},
        {"section beyond the end",
         [](auto& bytes, TablesHeader& h) {
             // As many records as the block has bytes cannot fit behind the section's offset, even
             // at one byte each.
             h.sections[static_cast<std::size_t>(pellix::detail::TableSection::IndexWords)].count =
                 bytes.size();
         }},
        {"misaligned section",
         [](auto&, TablesHeader& h) {
             h.sections[static_cast<std::size_t>(pellix::detail::TableSection::Candidates)]
                 .offset += 8;
         }},
        {"word slots not a power of two",
         [](auto&, TablesHeader& h) {
             // One less than a power of two is no longer a power of two for a table of more than
             // two slots.
             --h.sections[static_cast<std::size_t>(pellix::detail::TableSection::WordSlots)].count;
         }},
        {"context followers cut short",
         [](auto&, TablesHeader& h) {
             // With one record fewer, the list of followers ends before the place where the other
             // records say it closes.
             --h.sections[static_cast<std::size_t>(pellix::detail::TableSection::ContextFollowers)]
                   .count;
         }},
        {"other lexicon", [](auto&, TablesHeader&) {}, true},
    };
    for (const Damage& damage : damages) {
        // A fresh copy for each case keeps the damages from adding up, so each refusal is owed to
        // one change alone.
        std::vector<std::byte> bytes(embedded.begin(), embedded.end());
        TablesHeader header;
        std::memcpy(&header, bytes.data(), sizeof header);
        damage.apply(bytes, header);
        // The header is written back after apply, since most cases change only the copy. The
        // truncated block loses 64 bytes at its end and must still have room for the header.
        std::memcpy(bytes.data(), &header, sizeof header);
        const std::string_view text =
            damage.shorter_lexicon ? lexicon.substr(0, lexicon.size() - 1) : lexicon;
        EXPECT_FALSE(pellix::detail::view_tables(bytes, text, edit_costs).has_value())
            << damage.what;
    }
    // The counterpart to the refusals: an undamaged copy at another address is accepted, so
    // copying is not what made the check fail.
    const std::vector<std::byte> intact(embedded.begin(), embedded.end());
    EXPECT_TRUE(pellix::detail::view_tables(intact, lexicon, edit_costs).has_value());
    // One byte off the alignment the records need.
    const auto shifted = std::make_unique<std::byte[]>(embedded.size() + 8);
    std::memcpy(shifted.get() + 1, embedded.data(), embedded.size());
    EXPECT_FALSE(
        pellix::detail::view_tables({shifted.get() + 1, embedded.size()}, lexicon, edit_costs)
            .has_value());
}

// Start-up checks only that the model's record lists close; the build walks
// every record of the shipped model.
TEST(EngineTables, TheShippedModelHoldsTogetherRecordByRecord) {
    const std::optional<pellix::detail::TableViews> views = pellix::detail::view_tables(
        pellix::detail::embedded_tables(), pellix::embedded_lexicon_text(),
        pellix::embedded_edit_cost_text());
    ASSERT_TRUE(views);
    // view_tables has accepted the block by now; this is the slower walk, which also finds damage
    // inside single records.
    EXPECT_TRUE(pellix::detail::context_model_fits(views->context_model));
}

// Damages every record of a section but the one that closes its list.
template <class Record>
void damage_records(std::vector<std::byte>& bytes, const TablesHeader& header,
                    pellix::detail::TableSection section, void (*damage)(Record&)) {
    // The place comes from the header, and the records are changed in the block itself. Record
    // must be the type stored in that section, since its size sets the step.
    const pellix::detail::SectionPlace at = header.sections[static_cast<std::size_t>(section)];
    // Leaves out the last record, so the list still closes and the block gets past view_tables.
    // Writing i + 1 < count rather than i < count - 1 also holds for an empty section, where the
    // subtraction would wrap.
    for (std::size_t i = 0; i + 1 < at.count; ++i) {
        Record record;
        std::byte* place = bytes.data() + at.offset + i * sizeof record;
        // The record is copied out, changed and copied back, so no object is read straight from
        // raw bytes.
        std::memcpy(&record, place, sizeof record);
        damage(record);
        std::memcpy(place, &record, sizeof record);
    }
}

// A block whose model records were damaged after the build, where the
// start-up check does not look: every lookup stays inside the block.
TEST(EngineTables, DamagedModelRecordsAreNeverReadOutsideTheBlock) {
    using pellix::detail::ContextPairRecord;
    using pellix::detail::ContextWordRecord;
    using pellix::detail::TableSection;
    static const std::string lexicon = "the 773\nmy 700\ncar 510\ncard 500\ncredit 450\n";
    // Each line is a phrase, a tab and a number. The phrases have one to three words, so the model
    // has pair records to damage as well as word records.
    const std::string model = "credit\t-0.7\ncredit card\t3.4\nmy credit car\t-1.2\n"
                              "my credit *\t0.5\nmy\t-0.3\n";
    // Far outside this small block, yet low enough that adding a small count to it does not wrap
    // around in 32 bits.
    constexpr std::uint32_t FAR = 0x7FFFFFF0;
    const std::vector<Damage> damages = {
        {"word beyond the text",
         [](auto& bytes, TablesHeader& h) {
             damage_records<ContextWordRecord>(bytes, h, TableSection::ContextWords,
                                               [](ContextWordRecord& r) { r.offset = FAR; });
         }},
        {"word running past the text",
         [](auto& bytes, TablesHeader& h) {
             // The start stays right and only the end is wrong, so a check of the offset alone
             // would miss it.
             damage_records<ContextWordRecord>(bytes, h, TableSection::ContextWords,
                                               [](ContextWordRecord& r) { r.length = 0xFFFF; });
         }},
        {"followers beyond their list",
         [](auto& bytes, TablesHeader& h) {
             damage_records<ContextWordRecord>(
                 bytes, h, TableSection::ContextWords,
                 [](ContextWordRecord& r) { r.first_follower = FAR; });
         }},
        {"pair followers beyond their list",
         [](auto& bytes, TablesHeader& h) {
             damage_records<ContextPairRecord>(
                 bytes, h, TableSection::ContextPairs,
                 [](ContextPairRecord& r) { r.first_follower = FAR; });
         }},
        {"pair of unknown words",
         [](auto& bytes, TablesHeader& h) {
             damage_records<ContextPairRecord>(bytes, h, TableSection::ContextPairs,
                                               [](ContextPairRecord& r) { r.second_word = FAR; });
         }},
    };
    // Contexts of one and of two words, with an empty string where there is no second one; they
    // take lookups through both the word and the pair records.
    const pellix::WordsBefore befores[] = {
        {"credit", ""}, {"credit", "my"}, {"my", ""}, {"the", "credit"}};
    for (const Damage& damage : damages) {
        // Made anew for each case, because the damage is written into these very bytes. The header
        // is passed on only because Damage asks for it; these cases leave it as it is.
        pellix::detail::OwnedTables tables = pellix::detail::make_tables(lexicon, "", model);
        TablesHeader header;
        std::memcpy(&header, tables.bytes.data(), sizeof header);
        damage.apply(tables.bytes, header);
        const std::optional<pellix::detail::TableViews> views =
            pellix::detail::view_tables(tables.view(), lexicon, "");
        // The block has to be accepted, or the lookups below would not run on damaged records at
        // all.
        ASSERT_TRUE(views) << damage.what;
        // The full walk must notice the damage. This also shows that each case did change a record
        // the model uses.
        EXPECT_FALSE(pellix::detail::context_model_fits(views->context_model)) << damage.what;
        for (const pellix::WordsBefore& before : befores) {
            for (const char* word : {"card", "car", "credit", "my", "the", "zebra"}) {
                const std::optional<double> gain =
                    pellix::detail::model_gain(views->context_model, before, word);
                // A damaged model may give a wrong gain or none. What counts is that the lookup
                // returns, and with a finite number if it returns one.
                EXPECT_TRUE(!gain || std::isfinite(*gain)) << damage.what;
            }
        }
    }
}

TEST(EngineTables, LearnedWordsLieOnTopOfTheReadOnlyTable) {
    // An engine of its own, since learning changes it and the other tests share the shipped one.
    Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    // Counted before anything is learned, so the checks below do not depend on the size of the
    // lexicon.
    const std::size_t known = pellix::known_word_count(engine);
    const std::size_t candidates = pellix::candidate_list(engine).size();
    EXPECT_EQ(pellix::find_fix(engine, "teh"), "the");
    // Learned with a capital and looked up below as "teh": the case of the first letter makes no
    // difference.
    pellix::learn_word(engine, "Teh");
    pellix::learn_word(engine, "the"); // known already: keeps its score
    // "dont" has a contraction rule; once learned it is left as typed, so learning goes before the
    // rule.
    pellix::learn_word(engine, "dont");
    EXPECT_EQ(pellix::word_score(engine, "teh"), 0);
    EXPECT_EQ(pellix::word_score(engine, "the"), pellix::word_score(shipped_engine(), "the"));
    EXPECT_EQ(pellix::find_fix(engine, "teh"), std::nullopt);
    EXPECT_EQ(pellix::find_fix(engine, "dont"), std::nullopt);
    // Three words were taught but only two are new, because "the" was in the lexicon already.
    EXPECT_EQ(pellix::known_word_count(engine), known + 2);
    EXPECT_EQ(pellix::learned_word_count(engine), 2U);
    // Learned words are known but not offered as fixes, so the candidate list keeps its length.
    EXPECT_EQ(pellix::candidate_list(engine).size(), candidates);
    // The shipped engine it was built like is untouched.
    EXPECT_EQ(pellix::find_fix(shipped_engine(), "teh"), "the");
}

// A word longer than a slot can hold is still a known word, though not a
// learned one.
TEST(EngineTables, AWordTooLongForTheTableIsStillKnown) {
    // The length is above 65535, the largest 16-bit number. Both strings are static and outlive
    // the engine, which keeps views into the lexicon.
    static const std::string long_word(70000, 'q');
    static const std::string lexicon = "the 773\n" + long_word + " 300\nqq 5\n";
    const Engine engine = Engine::build(lexicon, "");
    EXPECT_EQ(pellix::word_score(engine, long_word), 300);
    // The short word on the next line shows that reading goes on correctly after the long one.
    EXPECT_EQ(pellix::word_score(engine, "qq"), 5);
    EXPECT_EQ(pellix::known_word_count(engine), 3U);
    // The long word is in the count of known words above but must not pass for one the user
    // taught.
    EXPECT_EQ(pellix::learned_word_count(engine), 0U);
}

} // namespace
