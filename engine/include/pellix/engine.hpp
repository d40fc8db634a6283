// The correction engine's data model: the lexicon, the contraction rules, the
// edit-cost table and the current key layout, built once from the two
// compiled-in texts; key geometry and the weighted typing-error cost.
//
// Memory and build time: the word table (about 359,000 words), the candidate
// list and its index are made when the program is built and used in place
// from read-only data, so building the engine from the compiled-in texts only
// checks them and fills the small mutable maps. Words and contraction rules
// are views into the lexicon text, edit-rule fragments views into the
// edit-cost text; learned words are copied once into a store whose elements
// never move, and a small map on top of the word table points there. The
// texts given to `Engine::build` must therefore outlive the engine (the
// compiled-in texts live for the whole process). The engine is move-only: a
// copy would share views into the learned-word store of the engine it was
// copied from.
#pragma once

#include "pellix/candidate_index.hpp"
#include "pellix/string_map.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pellix {

enum class LayoutId : std::uint8_t { Standard = 0, Zuro = 1 };

// "standard keyboard" or "Zuro", as the user interface shows it.
std::string_view layout_display_name(LayoutId layout);

// Where a keyboard layout puts the letters on the keys of a staggered
// standard board, the keys in their physical places: row 0 from the key that
// has Q on QWERTY, row 1 from the key of A, row 2 from the key left of Z's
// (the extra key of ISO boards, so Z's key is column 1); the rows start 0,
// 0.25 and -0.25 key widths from the left edge of the top row. A space is a
// key without a letter a to z.
struct StandardBoard {
    static constexpr std::size_t KEYS_PER_ROW = 12;
    std::array<std::array<char, KEYS_PER_ROW>, 3> rows{};
    bool operator==(const StandardBoard&) const = default;
};

// The board the engine starts with, and the one to fall back to.
const StandardBoard& qwerty_board();

// The board with these rows, laid out as above: letters a to z in either
// case, anything else a key without a letter, keys past a row's end none
// (and a row longer than KEYS_PER_ROW is cut). Nothing unless each of the 26
// letters is on exactly one key.
std::optional<StandardBoard> standard_board(std::string_view row0, std::string_view row1,
                                            std::string_view row2);

// What the board is called: the first six letters of its top row, in
// capitals ("QWERTY", "QWERTZ", "AZERTY").
std::string standard_board_name(const StandardBoard& board);

// The English spelling a fix is written in where the varieties spell a word
// differently (color, colour; organize, organise). Every variety's spelling
// is a known word whichever is chosen.
enum class EnglishSpelling : std::uint8_t {
    American = 0,
    British = 1,       // -ise: organise, colour
    BritishOxford = 2, // -ize: organize, colour
    Canadian = 3,      // organize, colour, centre
};
inline constexpr std::size_t ENGLISH_SPELLING_COUNT = 4;

// "american", "british", "british-oxford" or "canadian": the settings file's
// value and the tools' option.
std::string_view english_spelling_name(EnglishSpelling spelling);
std::optional<EnglishSpelling> english_spelling_named(std::string_view name);

enum class CostModel { Keyboard, Orthography };

// A word that may be offered as a correction; `word` points into the lexicon text.
struct CandidateEntry {
    std::string_view word;
    std::uint16_t score = 0;
};

// One edit-cost rule: the correct fragment (the map key) typed as `to`.
struct EditRule {
    std::string_view to;
    double cost = 0.0;
};

// Where the rules of one `from` fragment sit in EditRuleTable::rules.
struct EditRuleRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// A contraction rule that learning the word typed as it took out, kept so
// that unlearning the word brings the rule back. Both views point into
// EngineStorage::dropped_rule_keys and the lexicon text.
struct DroppedContraction {
    std::string_view typed;
    std::string_view replacement;
};

// A rule as the index by `to` lists it: the `from` fragment of 1 to 3 bytes
// packed into a key (its length in the top byte, its bytes below, the first
// one highest), the number of its `from` group (0 to from_groups - 1, in
// order of first appearance in the text) and the cost.
struct RuleByTo {
    std::uint32_t from_key = 0;
    std::uint32_t from_group = 0;
    double cost = 0.0;
};

// The edit-cost table grouped by `from`: each group is contiguous and keeps the
// order of the text. The rules that can ever apply (a `from` of 1 to 3 bytes,
// a finite cost) are also grouped by `to`, so that the rules a typed word
// admits are found from its own fragments before any candidate is priced.
struct EditRuleTable {
    StringMap<EditRuleRange> by_from;
    std::vector<EditRule> rules;
    StringMap<EditRuleRange> by_to; // ranges of `rules_by_to`
    std::vector<RuleByTo> rules_by_to;
    std::size_t longest_to = 0;    // of the rules in `rules_by_to`
    std::uint32_t from_groups = 0; // groups in `by_from`
    // The least cost per unit of alignment distance between `from` and `to`
    // of the rules in `rules_by_to` (infinite when there are none).
    double least_cost_per_distance = std::numeric_limits<double>::infinity();
};

namespace detail {
struct NeighbourMatrix;

// One slot of the read-only word table: the word at `offset` of the lexicon
// text, of `length` bytes; whether a slot is in use, its tag says.
struct WordSlot {
    std::uint32_t offset = 0;
    std::uint16_t length = 0;
    std::uint16_t score = 0;
};

// The lexicon's words as an open-addressing hash table over the text.
struct WordTable {
    const char* text = nullptr; // the lexicon text
    std::span<const WordSlot> slots;
    std::span<const std::uint8_t> tags; // 0: empty; else 0x80 | 7 bits of the hash
    std::size_t count = 0;
};

// A candidate as the tables hold it: the word at `offset` of the lexicon text.
struct CandidateRecord {
    std::uint32_t offset = 0;
    std::uint16_t length = 0;
    std::uint16_t score = 0;
};

// A spelling that the chosen English variety writes as `spelled` (itself,
// for the variety's own spelling): `score` is the word's score over all its
// spellings, its frequency being theirs together.
struct Respelling {
    std::string_view spelled; // into the spelling text
    std::uint16_t score = 0;
};

// The context model: how much more likely a word is after the one or two
// words before it than alone (log10). Its words are sorted by their bytes and
// numbered in that order; `text` holds their characters.
struct ContextWordRecord {
    std::uint32_t offset = 0;         // of the word in the model's text
    std::uint32_t first_follower = 0; // its followers: up to the next record's
    std::uint16_t length = 0;
    std::int16_t gain = 0; // hundredths: of a word after this one without a follower of its own
};

// A two-word context with followers of its own (the words by number).
struct ContextPairRecord {
    std::uint32_t first_word = 0;
    std::uint32_t second_word = 0;
    std::uint32_t first_follower = 0; // up to the next record's
    std::int16_t gain = 0;            // hundredths, added to the gain after the second word alone
    std::uint16_t unused = 0;
};

// A follower: the word's number in the top 24 bits, its gain in the low 8
// (CONTEXT_GAIN_LOW + value * CONTEXT_GAIN_STEP), so that followers sorted as
// numbers are sorted by word.
inline constexpr double CONTEXT_GAIN_LOW = -4.0;
inline constexpr double CONTEXT_GAIN_STEP = 0.05;

// Empty when the engine has no context model. Both record lists end with a
// record that only closes the last one's followers.
struct ContextModel {
    std::span<const char> text;
    std::span<const ContextWordRecord> words;
    std::span<const std::uint32_t> followers;
    std::span<const ContextPairRecord> pairs;
    std::span<const std::uint32_t> pair_followers;
};
} // namespace detail

// The candidate list: read-only records over the lexicon text, read as
// CandidateEntry values.
class CandidateList {
public:
    CandidateList() = default;
    CandidateList(const char* text, std::span<const detail::CandidateRecord> records)
        : text_(text), records_(records) {}

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    CandidateEntry operator[](std::size_t at) const {
        const detail::CandidateRecord& record = records_[at];
        return {std::string_view(text_ + record.offset, record.length), record.score};
    }

    struct Iterator {
        const CandidateList* list = nullptr;
        std::size_t at = 0;
        CandidateEntry operator*() const { return (*list)[at]; }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at == other.at; }
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    const char* text_ = nullptr;
    std::span<const detail::CandidateRecord> records_;
};

namespace detail {
// Everything the engine holds. The word table, the candidate list and the
// candidate index are read-only views: into the tables the build made for the
// compiled-in texts, or into `own_tables` when Engine::build made them. The
// words learned on top of them live in `added_words`, which points into
// `learned_words`, so only the engine's own operations may change these;
// library code reaches them through `engine_storage` (a private header),
// nothing else can.
struct EngineStorage {
    WordTable words;                      // the lexicon's words
    StringMap<std::uint16_t> added_words; // learned words, and lexicon words too long for `words`
    StringMap<std::string_view> contractions; // typed form -> replacement
    CandidateList candidates;                 // in lexicon order (highest score first)
    EditRuleTable edit_rules;                 // correct fragment -> rules
    LayoutId layout = LayoutId::Standard;     // whose key geometry the cost model uses
    std::uint8_t languages = 0; // the other languages chosen, one bit each (pellix/languages.hpp)
    EnglishSpelling spelling = EnglishSpelling::American; // the variety fixes are spelled in
    // Empty for American: the word scores are American usage, and the engine
    // decides as it always has. Otherwise every spelling of the groups the
    // chosen variety spells otherwise, and that spelling itself.
    StringMap<Respelling> respellings;
    // Own the key bytes of learned words and of the typed forms of the rules
    // learning took out: a node never moves, so the maps' views stay valid, and
    // an unlearned word's node is erased at once, found by hashing.
    std::unordered_set<std::string> learned_words;
    // Words of the lexicon the user taught (an undo of a fix that replaced a
    // known word): they keep their scores, but no known word is changed into
    // another one while it is taught.
    std::unordered_set<std::string> taught_known_words;
    CandidateIndex candidate_index; // the candidates regrouped for the search
    // What unlearn_word needs: the contraction rules learning took out (by
    // typed form) and the bytes of their typed forms, each kept once however
    // often it is learned and unlearned.
    StringMap<DroppedContraction> dropped_contractions;
    std::unordered_set<std::string> dropped_rule_keys;
    std::vector<std::byte> own_tables; // the tables when made at start-up
    ContextModel context_model;        // views into the tables
    bool real_word_step = false;       // see set_real_word_step
    // The standard layout's letters, and the neighbour table made for them
    // (none while they are QWERTY's, whose table is built in). Tables made
    // for other boards are kept, so a board the user switches back to is not
    // made again.
    StandardBoard standard_board = qwerty_board();
    std::shared_ptr<const NeighbourMatrix> standard_neighbours;
    std::vector<std::pair<StandardBoard, std::shared_ptr<const NeighbourMatrix>>> made_boards;
};
struct EngineAccess;

// An argument whose characters die at the end of the call: a std::string
// passed by value or as a temporary.
template <class T>
inline constexpr bool is_temporary_string_v =
    !std::is_lvalue_reference_v<T> && std::is_same_v<std::remove_cvref_t<T>, std::string>;
} // namespace detail

// Marks a parameter whose referent the result may keep a view of, so that the
// compiler can warn when a temporary is passed (clang only).
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define PELLIX_LIFETIMEBOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef PELLIX_LIFETIMEBOUND
#define PELLIX_LIFETIMEBOUND
#endif

struct Engine {
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    Engine(Engine&&) = default;
    Engine& operator=(Engine&&) = default;
    ~Engine() = default;

    // Never fails (malformed lines are skipped or scored 0). For the
    // compiled-in texts it uses the tables made when the program was built;
    // for other texts (or should those tables not match) it parses them.
    // Both texts must outlive the engine; texts of 4 GiB or more are read up
    // to that size.
    static Engine build(std::string_view lexicon_text PELLIX_LIFETIMEBOUND,
                        std::string_view edit_cost_text PELLIX_LIFETIMEBOUND);
    // The compiled-in texts come with the context model the build made; other
    // texts have none, and the engine decides without context. This one makes
    // its tables and a context model from the model's text (see
    // pellix/context.hpp), which need not outlive the engine.
    static Engine build(std::string_view lexicon_text PELLIX_LIFETIMEBOUND,
                        std::string_view edit_cost_text PELLIX_LIFETIMEBOUND,
                        std::string_view context_model_text);

    // The engine keeps views into both texts, so a temporary string would
    // leave them dangling.
    template <class Lexicon, class EditCosts>
    requires(detail::is_temporary_string_v<Lexicon> ||
             detail::is_temporary_string_v<EditCosts>) static Engine
        build(Lexicon&&, EditCosts&&) = delete;

private:
    friend struct detail::EngineAccess;
    detail::EngineStorage storage_;
};

// The texts compiled into the program.
std::string_view embedded_lexicon_text();
std::string_view embedded_edit_cost_text();

// Read access. The views returned stay valid while the engine lives (a
// contraction replacement until learn_word removes its rule).
std::optional<std::uint16_t> word_score(const Engine& engine, std::string_view word);
bool is_known_word(const Engine& engine, std::string_view word);
std::optional<std::string_view> contraction_replacement(const Engine& engine PELLIX_LIFETIMEBOUND,
                                                        std::string_view typed);
// Empty when no rule has this `from` fragment.
std::span<const EditRule> edit_rules_for(const Engine& engine PELLIX_LIFETIMEBOUND,
                                         std::string_view from);
CandidateList candidate_list(const Engine& engine PELLIX_LIFETIMEBOUND);
LayoutId engine_layout(const Engine& engine);
// Known words (learned ones included); learned words that were not known
// before; edit rules.
std::size_t known_word_count(const Engine& engine);
std::size_t learned_word_count(const Engine& engine);
std::size_t edit_rule_count(const Engine& engine);
// Heap bytes held by the added words' table, the contraction rules, the edit
// rules and tables made at start-up (learned words' characters excluded;
// tables made when the program was built are read-only data, not heap).
std::size_t table_bytes(const Engine& engine);

// Adds a word the user wants left alone (lowercased, score 0 if new) and drops
// the contraction rule typed as that word.
void learn_word(Engine& engine, std::string_view word);

// Makes room for `count` more learned words, so that learning them grows no
// table on the way (a large import learned a slice at a time keeps each slice
// short).
void reserve_learned_words(Engine& engine, std::size_t count);

// Takes back learn_word: a word that only learning made known is unknown
// again (a word of the lexicon stays known with its score), and a contraction
// rule that learning took out is back. Nothing happens for a word never learned.
void unlearn_word(Engine& engine, std::string_view word);

// Teaches each line of a learned-words file's text: lines end at LF, are
// trimmed of Unicode white space and skipped when empty. A line that is not
// valid UTF-8 is skipped alone, so one damaged line costs no other word; a
// byte-order mark at the start is not part of the first word.
void learn_words(Engine& engine, std::string_view learned_text);

// Key geometry: (column + row offset, row) in key widths; nothing for a
// character without a key on that layout (the gap positions included).
std::optional<std::pair<float, float>> key_position(LayoutId layout, char c);
// Both keys exist and lie closer than 1.5 key widths, but not on top of each other.
bool keys_adjacent(LayoutId layout, char a, char b);
void set_layout(Engine& engine, LayoutId layout);
// The same on a standard board with a layout's letters (LayoutId::Standard
// is QWERTY's).
std::optional<std::pair<float, float>> key_position(const StandardBoard& board, char c);
bool keys_adjacent(const StandardBoard& board, char a, char b);
// The letters of the standard layout from the next correction on (the Zuro
// board keeps its own). A board's neighbour table is made the first time it
// is set; setting the board in use again costs a comparison.
void set_standard_board(Engine& engine, const StandardBoard& board);
const StandardBoard& engine_standard_board(const Engine& engine);

// The compiled-in spelling groups: one a line, the American, British,
// British Oxford and Canadian spellings of one word separated by spaces, "-"
// where a variety has none, a spelling every variety accepts marked with a
// leading "=" (never respelled). Lines that are not four fields are skipped.
std::string_view embedded_spelling_text();

// Fixes are then written in that variety's spelling where the varieties
// spell the word differently, and the spellings of one word compete as one
// candidate (see find_fix_explained). The text must outlive the engine.
void set_spelling(Engine& engine, EnglishSpelling spelling);
void set_spelling(Engine& engine, EnglishSpelling spelling,
                  std::string_view spelling_text PELLIX_LIFETIMEBOUND);
EnglishSpelling engine_spelling(const Engine& engine);
// How the chosen variety writes a word: itself where the word is no
// spelling it writes otherwise.
std::string_view spelled_in_variety(const Engine& engine PELLIX_LIFETIMEBOUND,
                                    std::string_view word PELLIX_LIFETIMEBOUND);

// Cost of typing `typed` when `candidate` was meant; both anchored ("^" word "$")
// and compared byte by byte. Keyboard allows at most max_edits operations (0:
// exact match only) and gives positive infinity when that is not enough;
// Orthography ignores max_edits. Uses the engine's layout and edit rules.
// Time and memory grow with the product of the lengths, so words longer than
// LONGEST_PRICED_WORD bytes are not priced: they cost 0 when equal, positive
// infinity otherwise (the engine never offers words that long).
inline constexpr std::size_t LONGEST_PRICED_WORD = 128;
// "^" + word + "$" in `buffer`, which a caller reuses for word after word.
std::string_view anchored(std::string& buffer, std::string_view word);

double typing_cost(const Engine& engine, std::string_view typed, std::string_view candidate,
                   CostModel model, int max_edits);

} // namespace pellix
