// The caution layer's rules: the record a rule reads, the table of rules in
// the order they are tried, and the predicates over plain text that the
// rules are made of, open to tests so that a change of data cannot silently
// change which rule fires.
#pragma once

#include "pellix/correct.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pellix::detail {

// What every rule reads: the word, its fix, how it was typed and the text
// before it, with what more than one rule needs worked out once, and only
// when a rule first asks for it.
struct CautionInput {
    const Engine& engine;
    std::string_view lower;      // the typed word, lowercase
    bool capitalised = false;    // as typed
    const FixDecision& decision; // has a fix
    std::optional<std::string_view> context;
    std::string fix;   // the fix's letters, lowercase, without apostrophes and spaces
    std::string typed; // the typed word's letters likewise
    std::optional<bool> far;
    std::optional<double> lead;
};

CautionInput caution_input(const Engine& engine, std::string_view lower, bool capitalised,
                           const FixDecision& decision, std::optional<std::string_view> context);

// Whether the fix is two or more edits away (worked out once).
bool far_fix(CautionInput& input);
// The decision's lead over the next contender, exact below the largest lead
// a rule asks (worked out once: the decision's own where it has one).
double decision_lead(CautionInput& input);

std::span<const CautionRow> caution_table();

// The predicates over text alone.

// The text without apostrophes and spaces, lowercase.
std::string letters_of(std::string_view text);
// A letter typed three times or more that the fix does not keep doubled.
bool drawn_out(std::string_view lower, std::string_view fix);
// Glued to # (a hashtag), or in a command-line option.
bool tagged(std::optional<std::string_view> context);
// The fix changes the word before an apostrophe.
bool stem_changed(std::string_view lower, std::string_view fix);
// The fix only drops the apostrophe of a possessive.
bool possessive_dropped(std::string_view lower, std::string_view fix);
// The fix only puts back the e an apostrophe stands for, in an ending.
bool elided_e(std::string_view lower, std::string_view fix);
// Two or more edits apart, a swap of neighbours counting one.
bool far_apart(std::string_view typed, std::string_view fix);
// The fix only leaves out two or more letters that are no stutter.
bool letters_dropped(std::string_view typed, std::string_view fix);
// The word continues a hyphenated one.
bool in_hyphenated_word(std::optional<std::string_view> context);
// A word of the closed classes of English (the, of, is, can't).
bool grammar_word(std::string_view word);

} // namespace pellix::detail
