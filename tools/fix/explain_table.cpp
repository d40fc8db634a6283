// Writing the ranking table and the decision line of --explain, and the
// caution layer's rules of --caution-rules.
#include "explain_table.hpp"

#include "pellix/correct.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace pellix::fix_tool {

namespace {

// Infinities are spelled here because printf may write them as "inf" or "infinity", depending on
// the library.
std::string decimal(double value, int decimals) {
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The switch has no default, so a compiler that checks enum switches can point out a reason added
// without a name. The last return is for a value outside the cases.
std::string_view reason_name(FixReason reason) {
    switch (reason) {
    case FixReason::Contraction:
        return "contraction";
    case FixReason::KnownWord:
        return "known word";
    case FixReason::TooShort:
        return "too short";
    case FixReason::NoCandidates:
        return "no candidates";
    case FixReason::RareBest:
        return "rare best";
    case FixReason::LeadTooSmall:
        return "lead too small";
    case FixReason::Fix:
        return "fix";
    case FixReason::Split:
        return "split";
    case FixReason::OtherLanguage:
        return "other language";
    case FixReason::RealWord:
        return "real word";
    }
    return "fix";
}

} // namespace

void write_explanation(std::ostream& out, const Engine& engine, std::string_view typed) {
    // "my credit cadr": the last word is explained, the text before it is
    // its context.
    const std::size_t space = typed.find_last_of(' ');
    // The context keeps its trailing space: "my credit cadr" gives the context "my credit " and
    // the word "cadr". Without a space there is no context at all, which differs from an empty
    // one.
    const std::optional<std::string> context =
        space == std::string_view::npos ? std::nullopt
                                        : std::optional<std::string>(typed.substr(0, space + 1));
    const std::string_view word = space == std::string_view::npos ? typed : typed.substr(space + 1);
    const std::optional<WordsBefore> before = context ? words_before(*context) : std::nullopt;
    // True only if the model has a gain to give after the previous word. It decides the extra
    // column, whether the decision gets the context, and the closing comparison.
    const bool in_context = before && context_gain(engine, {before->previous, {}}, "").has_value();
    // The original word is kept beside the lowercase copy, since the caution check below needs its
    // first capital.
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    out << "word\tscore\tdistance\tkeyboard_cost\torthography_cost\tfinal\tkeyboard_explains"
        << (in_context ? "\tcontext_gain\n" : "\n");
    // Reading *before relies on in_context, which is true only when before holds a value.
    auto gain_column = [&](std::string_view contender) {
        return in_context ? '\t' + decimal(contender_context_gain(engine, *before, contender), 2)
                          : std::string();
    };
    // Splits take their place among the ranked words by final score; their
    // score column holds both words' scores, the keyboard cost that of the
    // missed space.
    const std::vector<CandidateDetail> ranked = rank_candidates_detailed(engine, lower);
    const std::vector<SplitCandidate> splits = split_candidates(engine, lower);
    // A merge of two lists by index. The rows come out in falling order only if each list is
    // already in that order.
    std::size_t next_word = 0;
    std::size_t next_split = 0;
    for (std::size_t row = 0; row < EXPLAINED_ROWS; ++row) {
        const bool word_left = next_word < ranked.size();
        const bool split_left = next_split < splits.size();
        if (!word_left && !split_left) {
            break;
        }
        // On equal scores the ranked word goes first. Words at 5 and 3 with a split at 5 print as
        // word 5, split 5, word 3.
        if (word_left && (!split_left || ranked[next_word].score >= splits[next_split].score)) {
            const CandidateDetail& c = ranked[next_word++];
            out << c.word << '\t' << c.word_score << '\t' << c.distance << '\t'
                << decimal(c.keyboard_cost, 2) << '\t' << decimal(c.orthography_cost, 2) << '\t'
                << decimal(c.score, 3) << '\t' << (c.keyboard_explains ? "yes" : "no")
                << gain_column(c.word) << '\n';
        } else {
            // A split's distance is fixed at 1, its orthography cost at inf, and its context gain
            // is that of its first word, the one next to the context.
            const SplitCandidate& s = splits[next_split++];
            out << split_text(s) << '\t' << s.first_score << '+' << s.second_score << "\t1\t"
                << decimal(MISSED_SPACE_COST, 2) << "\tinf\t" << decimal(s.score, 3) << "\tyes"
                << gain_column(s.first) << '\n';
        }
    }
    // Gives for example "none (too short)". When the spelling variety changed the fix, the form
    // written comes first and the engine's own fix is named inside the brackets.
    auto decision_text = [](const FixDecision& d) {
        const std::optional<std::string> written = written_fix(d);
        std::string text =
            (written ? *written : std::string("none")) + " (" + std::string(reason_name(d.reason));
        if (d.spelled) {
            text += ", the variety's spelling of " + *d.fix;
        }
        return text + ")";
    };
    const FixDecision decision =
        find_fix_explained(engine, lower, true, in_context ? &*before : nullptr);
    out << "decision: " << decision_text(decision) << '\n';
    if (in_context) {
        // The decision is made a second time without context to compare. The same fix reached for
        // another reason also counts as a change.
        const FixDecision alone = find_fix_explained(engine, lower, true);
        const bool changed = alone.fix != decision.fix || alone.reason != decision.reason;
        out << "context changed the decision: " << (changed ? "yes" : "no");
        if (changed) {
            out << " (without it: " << decision_text(alone) << ')';
        }
        out << '\n';
    }
    const bool capitalised = !word.empty() && word.front() >= 'A' && word.front() <= 'Z';
    // The caution layer gets any text before the word, even when in_context is false. A rule that
    // holds adds its own line; the decision line above still shows what the engine chose.
    const Caution held =
        caution(engine, lower, capitalised, decision,
                context ? std::optional<std::string_view>(*context) : std::nullopt);
    if (held != Caution::None) {
        out << "left alone: " << caution_name(held) << '\n';
    }
}

void write_caution_rules(std::ostream& out) {
    for (const CautionRow& row : caution_rules()) {
        out << row.id << '\t' << row.name << '\n';
    }
}

} // namespace pellix::fix_tool
