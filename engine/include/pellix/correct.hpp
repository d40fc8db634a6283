// The engine's decisions: candidate ranking, the fix for one lowercase word,
// and the entry points for a word exactly as typed in its sentence context.
#pragma once

#include "pellix/context.hpp"
#include "pellix/engine.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

struct RankedCandidate {
    std::string_view word; // a view of a candidate-list word
    double score = 0.0;    // final score, higher is better
    bool keyboard_explains = false;
};

// A ranked candidate with the figures its score is made of.
struct CandidateDetail {
    std::string_view word;        // a view of a candidate-list word
    std::uint16_t word_score = 0; // the candidate entry's score
    int distance = 0;             // optimal string alignment distance to the typed word
    double keyboard_cost = 0.0;   // infinite beyond the keyboard model's operation limit
    double orthography_cost =
        0.0; // penalty included; infinite past the first 50 preliminary places
    double preliminary_score = 0.0;
    double score = 0.0; // final score, higher is better
    bool keyboard_explains = false;
};

// Best first; the same entries and order as rank_candidates.
std::vector<CandidateDetail> rank_candidates_detailed(const Engine& engine, std::string_view word);

std::vector<RankedCandidate> rank_candidates(const Engine& engine, std::string_view word);

// The cost of a missed space bar, the commonest slip of all: cheaper than any
// letter operation of the keyboard model.
inline constexpr double MISSED_SPACE_COST = 0.5;

// A typed word read as two words whose space was missed. A split competes
// with the ranked candidates: its score is on their scale.
struct SplitCandidate {
    std::string_view first; // the typed word's two parts (views into it)
    std::string_view second;
    std::uint16_t first_score = 0;  // word scores as the split counts them
    std::uint16_t second_score = 0; // (a learned word counts as the lowest fix score)
    double score = 0.0;             // higher is better
};

// Every split of a lowercase word into two plausible words, best first
// (equal scores in the order of the split point). Plausible: a word that may
// be offered as a correction, or a learned word; of the single letters only
// "a" and "i". Empty for words that never reach the candidate search.
std::vector<SplitCandidate> split_candidates(const Engine& engine, std::string_view word);

// The replacement a split stands for: both words with one space, the pronoun
// "i" as "I".
std::string split_text(const SplitCandidate& split);

// The step of the decision that settled it.
enum class FixReason : std::uint8_t {
    Contraction,   // the word is the typed form of a contraction rule
    KnownWord,     // a known word is never replaced
    TooShort,      // shorter than 3 bytes
    NoCandidates,  // nothing within reach
    RareBest,      // the best candidate's word score is below 250
    LeadTooSmall,  // the best is not far enough ahead of the second
    Fix,           // the best candidate is the fix
    Split,         // the best candidate is two words run together: the fix has a space
    OtherLanguage, // a word of another language the user chose, left as typed
    RealWord,      // a known word, one slip from a word the words before make far likelier
};

// A fix's lead, where the decision worked it out, is exact below this and at
// least this otherwise.
inline constexpr double LEAD_EXACT_BELOW = 2.0;

struct FixDecision {
    std::optional<std::string> fix;
    FixReason reason = FixReason::NoCandidates;
    // The best contender's lead over the second (infinite when alone), for a
    // ranked word's fix two or more edits away or of a word of up to five
    // bytes, where asked for.
    std::optional<double> lead;
    // The fix as the engine's English variety writes it, where that differs
    // from `fix` (which the caution layer weighs: the spelling priced).
    std::optional<std::string> spelled = std::nullopt;
};

// The fix to type: the variety's spelling where there is one.
std::optional<std::string> written_fix(const FixDecision& decision);

// `with_lead`: work out FixDecision::lead where it applies. `before`: the
// words typed before it, where known; where the context model knows the
// previous word, each contender's score gains CONTEXT_WEIGHT times its
// context gain (kept within CONTEXT_GAIN_BOUND), the best CONTEXT_CONTENDERS
// ranked words compete, and the lead is worked out for every ranked fix.
// Elsewhere the decision is the one without context. With an English variety
// other than American, the spellings of one word among the ranked candidates
// are one contender (detail::merge_spellings) and `spelled` holds the fix in
// the variety's spelling.
FixDecision find_fix_explained(const Engine& engine, std::string_view word, bool with_lead = false,
                               const WordsBefore* before = nullptr);

// The real-word step: where the words before are known, a known word one
// near keyboard slip from a word they make far more likely becomes that word
// (FixReason::RealWord). Off unless turned on: measured on the judged texts,
// it still changes words their writers meant (try suing -> using).
void set_real_word_step(Engine& engine, bool on);

inline constexpr double CONTEXT_WEIGHT = 1.0;
inline constexpr double CONTEXT_GAIN_BOUND = 3.0;
inline constexpr std::size_t CONTEXT_CONTENDERS = 4;

// The context gain a contender scores with: CONTEXT_WEIGHT times its gain
// after `before`, kept within CONTEXT_GAIN_BOUND; a split's is its first
// word's. 0 where the model does not know the previous word.
double contender_context_gain(const Engine& engine, const WordsBefore& before,
                              std::string_view contender);

// Why a fix the decision found is not typed: the writer most likely meant
// the word as typed.
enum class Caution : std::uint8_t {
    None,             // the fix stands
    Tagged,           // glued to # (a hashtag), or in an option (-xdev, --disable-werror)
    DrawnOut,         // a letter drawn out for effect (sooo, looong)
    Affixed,          // a common word with a prefix or suffix that makes words freely
    Possessive,       // the fix drops the apostrophe of a possessive (maintainer's)
    OldForm,          // an old verb form of a common word, or a poet's elision of an e
                      // (lieth, excelleth, op'ning, overpower'd)
    BeforeApostrophe, // the fix changes the word before an apostrophe (apt's, mv'ing)
    UnknownLine,      // the line already holds three unknown words (another language)
    CompoundSplit,    // two content words, not long: a compound (logfile, manpages)
    UnseenPair,       // two short content words the model never saw together, where the
                      // words before are known: a compound (hardlink, shellcheck)
    NotOneSlip,       // beyond one keyboard slip: the first letter changed, a capitalised
                      // word, or a word of up to four letters
    Abbreviation,     // no vowel, and the fix is not among the commonest words (gpg)
    LettersDropped,   // only two or more letters left out, not a stutter (openssh)
    FarFix,           // two or more edits away, without a lead of 2 over the next candidate
    ShortWord,        // three letters, without a lead of 0.8 over the next candidate
    OutOfContext,     // the words before make the fix far less likely than it is alone
    LanguageLine,     // the line's last words read as a language the user chose
};

namespace detail {
struct CautionInput;
} // namespace detail

// Which fixes a caution rule looks at.
enum class CautionScope : std::uint8_t {
    EveryFix, // contractions too
    Written,  // every fix but a contraction rule's
    Split,    // a split only
    Word,     // a ranked word only: neither a contraction nor a split
};

// A rule of the caution layer: the value it gives, the identifier of that
// value and the name it is reported by, and whether it holds for a fix.
struct CautionRow {
    Caution rule = Caution::None;
    std::string_view id;   // the Caution constant's name: Tagged
    std::string_view name; // as --explain prints it: tagged
    CautionScope scope = CautionScope::Written;
    bool (*holds)(detail::CautionInput& input) = nullptr;
};

// The rules in the order they are tried; the first that holds names why.
std::span<const CautionRow> caution_rules();

// A rule's printed name, "none" for Caution::None.
std::string_view caution_name(Caution rule);
// The rule of a printed name, if any.
std::optional<Caution> caution_named(std::string_view name);

// The caution layer over the decision for the lowercase word `lower`
// (`capitalised` as typed; `context` the text before it, if known). Only
// ever takes a fix away; Caution::None when there is none to take.
Caution caution(const Engine& engine, std::string_view lower, bool capitalised,
                const FixDecision& decision, std::optional<std::string_view> context);

// The fix for a lowercase word of ASCII letters and apostrophes, or nothing.
std::optional<std::string> find_fix(const Engine& engine, std::string_view word);

// `ended_by` is the character typed after the word (the separator that ends
// it); a space when it is not known.
std::optional<std::string> correct_word(const Engine& engine, std::string_view word,
                                        std::optional<std::string_view> context,
                                        bool at_sentence_start, char32_t ended_by = U' ');

std::optional<std::string> correct_word_in_context(const Engine& engine, std::string_view word,
                                                   std::optional<std::string_view> context,
                                                   char32_t ended_by = U' ');

bool is_sentence_start(std::optional<std::string_view> context);

} // namespace pellix
