// The caution layer: rules that leave a word as typed where the decision
// would change it but the writer most likely meant what was typed. Each rule
// only ever takes a fix away; none makes one. The rules are one table, tried
// in its order; the first that holds names why the fix is not typed.
#include "caution_rules.hpp"
#include "pellix/correct.hpp"
#include "pellix/languages.hpp"
#include "pellix/unicode.hpp"
#include "pellix/word_characters.hpp"
#include "rank_with_index.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace pellix {

namespace {

using detail::grammar_word;

// Affixes that make new words freely (unfinanced, nonwicked, featurism,
// suckiness): a known word with one of them is a word, whether the word list
// has it or not. Inflections (-s, -ed, -er, -ly) are left out: a typo of a
// common word too often reads as some other word inflected.
constexpr std::array<std::string_view, 10> FREE_PREFIXES = {
    "anti", "hyper", "mega", "multi", "non", "pseudo", "semi", "ultra", "un", "counter"};
constexpr std::array<std::string_view, 6> FREE_SUFFIXES = {"ism",  "isms", "ness",
                                                           "less", "dom",  "hood"};
// The base must be a common word of some length: "un" + "ted" is a typo of
// united, not a coinage.
constexpr std::size_t SHORTEST_AFFIX_BASE = 4;
constexpr unsigned LOWEST_AFFIX_BASE_SCORE = 250;

bool common_base(const Engine& engine, std::string_view base,
                 std::size_t shortest = SHORTEST_AFFIX_BASE) {
    if (base.size() < shortest) {
        return false;
    }
    const std::optional<std::uint16_t> score = word_score(engine, base);
    return score && *score >= LOWEST_AFFIX_BASE_SCORE;
}

// A y after a vowel stays before a suffix (joyless, greyness).
bool ends_with_vowel_y(std::string_view stem) {
    return stem.size() >= 2 &&
           std::string_view("aeiou").find(stem[stem.size() - 2]) != std::string_view::npos;
}

// The first `keep` bytes of `stem` and then `last`.
std::string with_last(std::string_view stem, std::size_t keep, char last) {
    std::string base(stem.substr(0, keep));
    base.push_back(last);
    return base;
}

bool affixed_word(const Engine& engine, std::string_view lower) {
    for (const std::string_view prefix : FREE_PREFIXES) {
        if (lower.starts_with(prefix) && common_base(engine, lower.substr(prefix.size()))) {
            return true;
        }
    }
    for (const std::string_view suffix : FREE_SUFFIXES) {
        if (!lower.ends_with(suffix)) {
            continue;
        }
        const std::string_view stem = lower.substr(0, lower.size() - suffix.size());
        // A final y after a consonant turns into i before the suffix: sillyness
        // is a misspelling of silliness, not a new word.
        if (suffix.front() != 'i' && stem.ends_with('y') && !ends_with_vowel_y(stem)) {
            continue;
        }
        if (common_base(engine, stem)) {
            return true;
        }
        // The base's spelling before the suffix: feature + ism, sucky + ness.
        if (suffix.front() == 'i' && common_base(engine, with_last(stem, stem.size(), 'e'))) {
            return true;
        }
        if (suffix.front() != 'i' && stem.ends_with('i') &&
            common_base(engine, with_last(stem, stem.size() - 1, 'y'))) {
            return true;
        }
    }
    return false;
}

// The old third person of a common verb (lieth, occupieth, aboundeth,
// excelleth, loveth): the base with -eth, its y turned to i, its e dropped,
// or its last consonant doubled. Short bases (goeth, maketh) are too near
// to the typos of short words (beneth) to tell.
constexpr std::size_t SHORTEST_OLD_VERB = 3;

bool old_third_person(const Engine& engine, std::string_view lower) {
    if (!lower.ends_with("eth")) {
        return false;
    }
    const std::string_view stem = lower.substr(0, lower.size() - 3);
    if (stem.ends_with('i')) { // occupieth, lieth
        const std::size_t keep = stem.size() - 1;
        return common_base(engine, with_last(stem, keep, 'y'), SHORTEST_OLD_VERB) ||
               common_base(engine, with_last(stem, stem.size(), 'e'), SHORTEST_OLD_VERB);
    }
    // The stem itself of some length: ben + e is no verb of beneth.
    if (stem.size() < SHORTEST_AFFIX_BASE) {
        return false;
    }
    if (common_base(engine, stem) || common_base(engine, with_last(stem, stem.size(), 'e'))) {
        return true;
    }
    const std::size_t n = stem.size();
    return n >= 2 && stem[n - 1] == stem[n - 2] && common_base(engine, stem.substr(0, n - 1));
}

// A word of three letters or more without a vowel is an abbreviation (gpg,
// smp, wrt, ldd) unless its fix is one of the commonest words, where a
// vowel's key slipped (thw, wzs, hsd).
constexpr std::size_t SHORTEST_ABBREVIATION = 3;
constexpr std::uint16_t LOWEST_VOWEL_SLIP_SCORE = 550;

bool abbreviation(const Engine& engine, std::string_view typed, std::string_view fix) {
    if (typed.size() < SHORTEST_ABBREVIATION ||
        typed.find_first_of("aeiouy") != std::string_view::npos) {
        return false;
    }
    const std::optional<std::uint16_t> score = word_score(engine, fix);
    return !score || *score < LOWEST_VOWEL_SLIP_SCORE;
}

// A fix two or more edits away is taken only this far ahead of the next
// candidate (twice the lead the decision asks of a writing error).
constexpr double FAR_FIX_LEAD = 2.0;
// A word of three letters has many words one slip away: its fix needs a
// larger lead than the keyboard's 0.6.
constexpr std::size_t SHORT_WORD = 3;
constexpr double SHORT_WORD_LEAD = 0.8;

// One slip of the keyboard: a neighbouring key, a swap, a doubled or left-out
// letter, a vowel for a vowel, a neighbour typed as well; not a far key or a
// stray letter, and never two slips.
constexpr double LARGEST_NEAR_SLIP = 2.4;
// Words of up to this many letters are fixed only one such slip away: two
// slips leave too little of the word to know it by.
constexpr std::size_t SHORTEST_WITHOUT_SLIP_TEST = 4;

bool one_near_slip(const Engine& engine, std::string_view lower, std::string_view fix) {
    std::string typed;
    std::string meant;
    return typing_cost(engine, anchored(typed, lower), anchored(meant, fix), CostModel::Keyboard,
                       1) <= LARGEST_NEAR_SLIP;
}

// A split is typed only where the two words read as two: one is a word of
// grammar (the, of, is), or the pair is common, or both words are long. Two
// content words run together, however common each is, are mostly a compound
// the word list lacks (logfile, manpages, makefiles, gameplay, shellcheck).
constexpr double COMMON_SPLIT_PAIR = 1.9;
constexpr std::size_t LONG_SPLIT_PART = 5;
constexpr std::size_t LONG_SPLIT = 12;
// A particle's partner must be this common to stand apart (outof, upto).
constexpr std::uint16_t COMMON_SPLIT_PART = 600;

// A line that already holds this many words the engine does not know, among
// its last UNKNOWN_WINDOW words, is in another language, a dialect or a
// jargon: its next unknown word is most likely one more of them.
constexpr std::size_t UNKNOWN_WINDOW = 8;
constexpr std::size_t UNKNOWN_ON_LINE = 3;

// A token of the context as a word: its letters and apostrophes, lowercase,
// with the punctuation around it left out. Tokens with digits, symbols or
// marks inside are no words.
struct TokenWord {
    std::string lower;
    bool beyond_ascii = false; // a letter beyond a to z
    bool capital = false;      // a capital letter as typed
};

std::optional<TokenWord> token_word(std::string_view token) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < token.size();) {
        const unicode::Decoded c = unicode::decode_utf8(token.substr(at));
        points.push_back(c.valid ? c.code_point : unicode::REPLACEMENT_CHARACTER);
        at += c.length;
    }
    const auto first = std::find_if(points.begin(), points.end(), is_word_letter);
    if (first == points.end()) {
        return std::nullopt;
    }
    const auto last = std::find_if(points.rbegin(), points.rend(), is_word_letter).base();
    TokenWord word;
    std::string text;
    for (auto it = first; it != last; ++it) {
        const char32_t c = *it;
        if (c != U'\'' && !is_word_letter(c)) {
            return std::nullopt;
        }
        word.beyond_ascii = word.beyond_ascii || c >= 0x80;
        unicode::append_utf8(text, c);
    }
    word.lower = unicode::to_lower(text);
    word.capital = word.lower != text;
    return word;
}

// The words of the context's last line, the last first, up to `most` of them.
template <typename Visit>
void last_words_of_line(std::string_view context, std::size_t most, Visit visit) {
    std::string_view line = context;
    if (const std::size_t end = line.rfind('\n'); end != std::string_view::npos) {
        line = line.substr(end + 1);
    }
    std::size_t words = 0;
    std::size_t end = line.size();
    while (end > 0 && words < most) {
        const std::size_t space = line.find_last_of(" \t", end - 1);
        const std::size_t start = space == std::string_view::npos ? 0 : space + 1;
        if (const std::optional<TokenWord> word = token_word(line.substr(start, end - start))) {
            ++words;
            visit(*word);
        }
        if (space == std::string_view::npos) {
            break;
        }
        end = space;
    }
}

// Whether a word of the context is one the engine does not know; a letter
// beyond ASCII makes it a foreign word, unless it is an English word with an
// accent (café).
bool unknown_word(const Engine& engine, const TokenWord& word) {
    return word.beyond_ascii ? !is_accented_english_word(word.lower)
                             : !is_known_word(engine, word.lower);
}

bool line_of_unknown_words(const Engine& engine, std::optional<std::string_view> context) {
    if (!context) {
        return false;
    }
    std::size_t unknown = 0;
    last_words_of_line(*context, UNKNOWN_WINDOW, [&](const TokenWord& word) {
        unknown += unknown_word(engine, word) ? 1 : 0;
    });
    return unknown >= UNKNOWN_ON_LINE;
}

// A line whose last words read as a language the user chose, where the fix is
// a word of English alone (invalde -> invade, activa -> active), not one the
// language has too (verison -> version in French). The line: of its last
// LANGUAGE_WINDOW words, at least WORDS_OF_LANGUAGE are words of the language
// (of its list, behind its elided prefix, spelled with its letters), and more
// than are English words of grammar (the, of, with). A word of the letters a
// to z with a capital letter counts only for English (I, The): it is most
// often a name (Athlon), which a set takes for one of its words more readily
// than it does a word of prose. The typed word counts too when it starts with
// the language's elided prefix (d'exlusion). The language's commonest words
// (la, de, et, pour) are in the English list as well, so they count for
// neither side. Measured on the four English texts with each language chosen,
// the rule takes away no change; one word of the language, where no word of
// grammar stands, would take away English fixes of typos that spell one.
constexpr std::size_t LANGUAGE_WINDOW = 8;
constexpr std::size_t WORDS_OF_LANGUAGE = 2;

bool line_of_chosen_language(const Engine& engine, std::string_view lower,
                             std::optional<std::string_view> context) {
    if (!context || engine_languages(engine) == NO_LANGUAGES) {
        return false;
    }
    std::size_t language = has_chosen_elision(engine, lower) ? 1 : 0;
    std::size_t english = 0;
    last_words_of_line(*context, LANGUAGE_WINDOW, [&](const TokenWord& word) {
        if (word.beyond_ascii ? is_chosen_language_spelling(engine, word.lower)
                              : !word.capital && is_chosen_language_word_only(engine, word.lower)) {
            ++language;
        } else if (!word.beyond_ascii && grammar_word(word.lower)) {
            ++english;
        }
    });
    return language >= WORDS_OF_LANGUAGE && language > english;
}

// Particles that lead compounds (upvote, outweird, backrubs, overthinkers):
// before a content word they are one word with it.
constexpr std::array<std::string_view, 7> COMPOUND_PARTICLES = {"back", "down",  "off", "out",
                                                                "over", "under", "up"};

bool split_reads_as_two(const SplitCandidate& split) {
    if (std::find(COMPOUND_PARTICLES.begin(), COMPOUND_PARTICLES.end(), split.first) !=
            COMPOUND_PARTICLES.end() &&
        split.second_score < COMMON_SPLIT_PART) {
        return false;
    }
    return grammar_word(split.first) || grammar_word(split.second) ||
           split.score >= COMMON_SPLIT_PAIR ||
           std::min(split.first.size(), split.second.size()) >= LONG_SPLIT_PART ||
           split.first.size() + split.second.size() >= LONG_SPLIT;
}

// Two short content words run together are read as two only where the
// context model has seen the second after the first (good job); a compound
// the word list lacks (hardlink, shellcheck, crossbuild, speedtouch) is a
// pair it has not seen. The model is pruned: it lacks most pairs of longer
// words and many after a word of grammar even where they are plain two words,
// so those are left to the compound rule. The test asks for the words before
// the typed word to be known to the model, as the decision's own use of it
// does: without them a split is decided as it always was.
constexpr std::size_t LONGEST_UNSEEN_PAIR = 10;

bool words_before_known(const Engine& engine, std::optional<std::string_view> context) {
    if (!context) {
        return false;
    }
    const std::optional<WordsBefore> before = words_before(*context);
    return before && context_gain(engine, {before->previous, {}}, "").has_value();
}

bool pair_unseen(const Engine& engine, std::string_view split_fix,
                 std::optional<std::string_view> context) {
    const std::size_t space = split_fix.find(' ');
    if (space == std::string_view::npos || split_fix.size() - 1 > LONGEST_UNSEEN_PAIR) {
        return false;
    }
    // The pronoun I is the one capital a split writes.
    const std::string first = unicode::to_lower(split_fix.substr(0, space));
    const std::string second = unicode::to_lower(split_fix.substr(space + 1));
    if (detail::grammar_word(first) || detail::grammar_word(second) ||
        !words_before_known(engine, context)) {
        return false;
    }
    // The gain of a word the model has not seen after the first: the second
    // gains no more than that when the model has not seen it there either.
    const WordsBefore after_first{first, {}};
    const std::optional<double> gain = context_gain(engine, after_first, second);
    const std::optional<double> unseen = context_gain(engine, after_first, "");
    return gain && unseen && *gain <= *unseen;
}

// The rules over the one record, each the test its row names.

bool is_tagged(detail::CautionInput& in) {
    return detail::tagged(in.context);
}

bool is_drawn_out(detail::CautionInput& in) {
    return detail::drawn_out(in.lower, in.fix);
}

bool is_affixed(detail::CautionInput& in) {
    return affixed_word(in.engine, in.lower);
}

bool is_possessive(detail::CautionInput& in) {
    return detail::possessive_dropped(in.lower, *in.decision.fix);
}

bool is_before_apostrophe(detail::CautionInput& in) {
    return detail::stem_changed(in.lower, *in.decision.fix);
}

bool is_old_form(detail::CautionInput& in) {
    return old_third_person(in.engine, in.lower) || detail::elided_e(in.lower, *in.decision.fix);
}

bool is_unknown_line(detail::CautionInput& in) {
    return line_of_unknown_words(in.engine, in.context);
}

// Every word of the fix (both of a split) is one the chosen language has too.
bool fix_of_chosen_language(const Engine& engine, std::string_view fix) {
    const std::string lower = unicode::to_lower(fix);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        if (!is_chosen_language_shared_word(engine, rest.substr(0, space))) {
            return false;
        }
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    return true;
}

bool is_chosen_language_line(detail::CautionInput& in) {
    return engine_languages(in.engine) != NO_LANGUAGES &&
           !fix_of_chosen_language(in.engine, *in.decision.fix) &&
           line_of_chosen_language(in.engine, in.lower, in.context);
}

bool is_compound_split(detail::CautionInput& in) {
    if (detail::in_hyphenated_word(in.context)) {
        return true;
    }
    const std::vector<SplitCandidate> splits = split_candidates(in.engine, in.lower);
    return !splits.empty() && !split_reads_as_two(splits.front());
}

bool is_unseen_pair(detail::CautionInput& in) {
    return pair_unseen(in.engine, *in.decision.fix, in.context);
}

bool is_not_one_slip(detail::CautionInput& in) {
    return (in.capitalised || in.typed.size() <= SHORTEST_WITHOUT_SLIP_TEST ||
            in.typed.front() != in.fix.front()) &&
           !one_near_slip(in.engine, in.lower, *in.decision.fix);
}

bool is_abbreviation(detail::CautionInput& in) {
    return abbreviation(in.engine, in.typed, in.fix);
}

bool is_letters_dropped(detail::CautionInput& in) {
    return detail::far_fix(in) && detail::letters_dropped(in.typed, in.fix);
}

bool is_far_fix(detail::CautionInput& in) {
    return detail::far_fix(in) && detail::decision_lead(in) < FAR_FIX_LEAD;
}

bool is_short_word(detail::CautionInput& in) {
    return in.typed.size() == SHORT_WORD && detail::decision_lead(in) < SHORT_WORD_LEAD;
}

// The context gain below which a fix does not fit the words before it: a
// thirtieth as likely there as alone. The typed word, unknown, may be a name or
// a foreign word the writer meant. A word of grammar is fixed all the same:
// the words before say less of it than a slip does.
constexpr double OUT_OF_CONTEXT_GAIN = -1.5;

bool is_out_of_context(detail::CautionInput& in) {
    if (!in.context || detail::grammar_word(*in.decision.fix)) {
        return false;
    }
    const std::optional<WordsBefore> before = words_before(*in.context);
    if (!before) {
        return false;
    }
    const std::optional<double> gain = context_gain(in.engine, *before, *in.decision.fix);
    return gain && *gain < OUT_OF_CONTEXT_GAIN;
}

using S = CautionScope;

// What a contraction rule types is the specified spelling of the word: only
// a tag holds it back. A split is held back only as a compound.
constexpr std::array<CautionRow, 16> CAUTION_TABLE = {{
    {Caution::Tagged, "Tagged", "tagged", S::EveryFix, is_tagged},
    {Caution::DrawnOut, "DrawnOut", "drawn out", S::Written, is_drawn_out},
    {Caution::Affixed, "Affixed", "affixed word", S::Written, is_affixed},
    {Caution::Possessive, "Possessive", "possessive", S::Written, is_possessive},
    {Caution::BeforeApostrophe, "BeforeApostrophe", "before an apostrophe", S::Written,
     is_before_apostrophe},
    {Caution::OldForm, "OldForm", "old form", S::Written, is_old_form},
    {Caution::LanguageLine, "LanguageLine", "line in a chosen language", S::Written,
     is_chosen_language_line},
    {Caution::UnknownLine, "UnknownLine", "line of unknown words", S::Written, is_unknown_line},
    {Caution::CompoundSplit, "CompoundSplit", "compound split", S::Split, is_compound_split},
    {Caution::UnseenPair, "UnseenPair", "unseen pair", S::Split, is_unseen_pair},
    {Caution::NotOneSlip, "NotOneSlip", "not one slip", S::Word, is_not_one_slip},
    {Caution::Abbreviation, "Abbreviation", "abbreviation", S::Word, is_abbreviation},
    {Caution::LettersDropped, "LettersDropped", "letters dropped", S::Word, is_letters_dropped},
    {Caution::FarFix, "FarFix", "far fix", S::Word, is_far_fix},
    {Caution::ShortWord, "ShortWord", "short word", S::Word, is_short_word},
    {Caution::OutOfContext, "OutOfContext", "out of context", S::Word, is_out_of_context},
}};

bool in_scope(CautionScope scope, FixReason reason) {
    switch (scope) {
    case CautionScope::EveryFix:
        return true;
    case CautionScope::Written:
        return reason != FixReason::Contraction;
    case CautionScope::Split:
        return reason == FixReason::Split;
    case CautionScope::Word:
        return reason != FixReason::Contraction && reason != FixReason::Split;
    }
    return false;
}

} // namespace

detail::CautionInput detail::caution_input(const Engine& engine, std::string_view lower,
                                           bool capitalised, const FixDecision& decision,
                                           std::optional<std::string_view> context) {
    return {engine,
            lower,
            capitalised,
            decision,
            context,
            decision.fix ? letters_of(*decision.fix) : std::string(),
            letters_of(lower),
            std::nullopt,
            std::nullopt};
}

bool detail::far_fix(CautionInput& input) {
    if (!input.far) {
        input.far = far_apart(input.typed, input.fix);
    }
    return *input.far;
}

// The decision's own lead: its best contender (the fix) over the second,
// the best two ranked words and the best two splits competing as there;
// exact below the larger of the two leads asked, at least that otherwise.
double detail::decision_lead(CautionInput& input) {
    if (!input.lead) {
        constexpr double ASKED = std::max(FAR_FIX_LEAD, SHORT_WORD_LEAD);
        input.lead = input.decision.lead && ASKED <= LEAD_EXACT_BELOW
                         ? *input.decision.lead
                         : contenders_lead(best_candidates_within(input.engine, input.lower, ASKED),
                                           split_candidates(input.engine, input.lower));
    }
    return *input.lead;
}

std::span<const CautionRow> detail::caution_table() {
    return CAUTION_TABLE;
}

std::span<const CautionRow> caution_rules() {
    return CAUTION_TABLE;
}

std::string_view caution_name(Caution rule) {
    for (const CautionRow& row : CAUTION_TABLE) {
        if (row.rule == rule) {
            return row.name;
        }
    }
    return "none";
}

std::optional<Caution> caution_named(std::string_view name) {
    if (name == "none") {
        return Caution::None;
    }
    for (const CautionRow& row : CAUTION_TABLE) {
        if (row.name == name) {
            return row.rule;
        }
    }
    return std::nullopt;
}

Caution caution(const Engine& engine, std::string_view lower, bool capitalised,
                const FixDecision& decision, std::optional<std::string_view> context) {
    if (!decision.fix) {
        return Caution::None;
    }
    detail::CautionInput input =
        detail::caution_input(engine, lower, capitalised, decision, context);
    for (const CautionRow& row : CAUTION_TABLE) {
        if (in_scope(row.scope, decision.reason) && row.holds(input)) {
            return row.rule;
        }
    }
    return Caution::None;
}

} // namespace pellix
