// The decision for one lowercase word: a contraction rule, or the best
// candidate when it is common enough and clearly ahead of the runner-up. The
// candidates are the ranked words and the readings of the word as two words
// whose space was missed; where no such reading exists the decision is the
// ranking's alone.
#include "context_model.hpp"
#include "engine_storage.hpp"
#include "english_spelling.hpp"
#include "language_word_fix.hpp"
#include "learned_store.hpp"
#include "pellix/correct.hpp"
#include "pellix/languages.hpp"
#include "rank_with_index.hpp"
#include "search_limits.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace pellix {

namespace {

bool by_variety(const Engine& engine) {
    return !detail::engine_storage(engine).respellings.empty();
}

// One candidate as the decision weighs it.
struct Contender {
    double score = 0.0;
    bool rare = false; // too rare to be typed, though it still blocks the others
    double lead_needed = 0.0;
    const CandidateDetail* word = nullptr; // set for a ranked word
    const SplitCandidate* split = nullptr; // set for a split
    double alone = 0.0;                    // the score without context, where it has one
};

Contender contender(const Engine& engine, const CandidateDetail& candidate) {
    const std::optional<std::uint16_t> score = word_score(engine, candidate.word);
    return {candidate.score,
            !score || *score < detail::LOWEST_FIX_SCORE,
            candidate.keyboard_explains ? detail::KEYBOARD_LEAD : detail::ORTHOGRAPHY_LEAD,
            &candidate,
            nullptr,
            candidate.score};
}

Contender contender(const SplitCandidate& split) {
    // Rare as a word is rare as a part; a pair can also be rare as a whole.
    const bool rare = std::min(split.first_score, split.second_score) < detail::LOWEST_FIX_SCORE ||
                      split.score < detail::LOWEST_SPLIT_SCORE;
    // A missed space is a slip of the keyboard.
    return {split.score, rare, detail::KEYBOARD_LEAD, nullptr, &split, split.score};
}

} // namespace

// Where a fix's lead is worked out: a far fix or a short word's, which the
// caution layer weighs.
constexpr std::size_t LONGEST_WITH_LEAD = 5;

namespace {

// The decision among contenders (sorted here, best first): none, a rare
// best, too small a lead, or the best's split or word, without its lead.
FixDecision settle(std::vector<Contender>& contenders) {
    if (contenders.empty()) {
        return {std::nullopt, FixReason::NoCandidates, std::nullopt};
    }
    // Stable: on equal scores a ranked word stays ahead, and the lead of 0
    // blocks the fix either way.
    std::stable_sort(contenders.begin(), contenders.end(),
                     [](const Contender& a, const Contender& b) { return a.score > b.score; });
    const Contender& best = contenders.front();
    // A rare word that ranks first blocks every other replacement too.
    if (best.rare) {
        return {std::nullopt, FixReason::RareBest, std::nullopt};
    }
    if (contenders.size() >= 2 && best.score - contenders[1].score < best.lead_needed) {
        return {std::nullopt, FixReason::LeadTooSmall, std::nullopt};
    }
    if (best.split != nullptr) {
        return {split_text(*best.split), FixReason::Split, std::nullopt};
    }
    return {std::string(best.word->word), FixReason::Fix, std::nullopt};
}

// The context gain a contender scores with, from the model's gain.
double weighted_gain(std::optional<double> gain) {
    return gain ? CONTEXT_WEIGHT * std::clamp(*gain, -CONTEXT_GAIN_BOUND, CONTEXT_GAIN_BOUND) : 0.0;
}

// The decision where the words before are known (found in the model once for
// every contender): the best ranked words and splits, each with its context
// gain, and the lead of the best over the next.
FixDecision decide_in_context(const Engine& engine, std::string_view word,
                              const detail::ContextAfter& after) {
    auto gain = [&](std::string_view contender) {
        return weighted_gain(detail::gain_after(after, contender));
    };
    std::vector<CandidateDetail> ranked;
    if (by_variety(engine)) {
        // Spellings of one word merge: a few more keep as many contenders.
        ranked = detail::rank_leading(engine, word, CONTEXT_CONTENDERS + 2);
        detail::merge_spellings(engine, ranked);
        ranked.resize(std::min(ranked.size(), CONTEXT_CONTENDERS));
    } else {
        ranked = detail::rank_leading(engine, word, CONTEXT_CONTENDERS);
    }
    const std::vector<SplitCandidate> splits = split_candidates(engine, word);
    std::vector<Contender> contenders;
    for (const CandidateDetail& candidate : ranked) {
        contenders.push_back(contender(engine, candidate));
        contenders.back().score += gain(candidate.word);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(splits.size(), 2); ++i) {
        contenders.push_back(contender(splits[i]));
        contenders.back().score += gain(splits[i].first);
    }
    FixDecision decision = settle(contenders);
    if (decision.reason != FixReason::Fix) {
        return decision;
    }
    const Contender& best = contenders.front();
    const double lead = contenders.size() >= 2 ? best.score - contenders[1].score
                                               : std::numeric_limits<double>::infinity();
    // The lead the caution layer weighs is no larger than the one without
    // context: the words before may settle a tie, but never make a far fix
    // or a short word's look surer than its letters do.
    double lead_alone = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < contenders.size(); ++i) {
        lead_alone = std::min(lead_alone, best.alone - contenders[i].alone);
    }
    decision.lead = std::min(lead, lead_alone);
    return decision;
}

// Without context the decision weighs the best two ranked words and the
// best two splits.
std::vector<Contender> best_two_of_each(const Engine& engine,
                                        const std::vector<CandidateDetail>& ranked,
                                        const std::vector<SplitCandidate>& splits) {
    std::vector<Contender> contenders;
    for (std::size_t i = 0; i < std::min<std::size_t>(ranked.size(), 2); ++i) {
        contenders.push_back(contender(engine, ranked[i]));
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(splits.size(), 2); ++i) {
        contenders.push_back(contender(splits[i]));
    }
    return contenders;
}

// The decision without context where the spellings of one word merge: the
// leading candidates exactly, so that the lead is the merged contenders' own.
FixDecision decide_by_variety(const Engine& engine, std::string_view word) {
    std::vector<CandidateDetail> ranked = detail::rank_leading(engine, word, 4);
    detail::merge_spellings(engine, ranked);
    const std::vector<SplitCandidate> splits = split_candidates(engine, word);
    std::vector<Contender> contenders = best_two_of_each(engine, ranked, splits);
    FixDecision decision = settle(contenders);
    if (decision.reason == FixReason::Fix) {
        decision.lead = detail::contenders_lead(ranked, splits);
    }
    return decision;
}

FixDecision in_variety(const Engine& engine, FixDecision decision) {
    if (decision.reason == FixReason::Fix && decision.fix) {
        const std::string_view spelled = spelled_in_variety(engine, *decision.fix);
        if (spelled != *decision.fix) {
            decision.spelled = std::string(spelled);
        }
    }
    return decision;
}

bool context_known(const Engine& engine, const WordsBefore& before) {
    return context_gain(engine, {before.previous, {}}, "").has_value();
}

// Two known words one slip apart that are more often two forms of one word
// than a slip: the same word in another inflection (the ending alone
// differs: judge, judges; officer, office), or in another spelling (a
// letter doubled: travelled, traveled; s for z: realise, realize). The words
// before say too little to choose among them.
bool forms_of_one_word(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) {
        std::swap(a, b);
    }
    if (b.starts_with(a)) {
        return true; // an ending added
    }
    if (a.size() == b.size()) {
        std::size_t first = 0;
        while (a[first] == b[first]) {
            ++first;
        }
        const char x = a[first];
        const char y = b[first];
        return first + 1 == a.size() || ((x == 's' && y == 'z') || (x == 'z' && y == 's'));
    }
    // One letter more: a doubled letter.
    std::size_t at = 0;
    while (at < a.size() && a[at] == b[at]) {
        ++at;
    }
    return at > 0 && b[at] == b[at - 1] && a.substr(at) == b.substr(at + 1);
}

// The real-word step (where set_real_word_step turned it on): a known
// word that is one near keyboard slip from a word the words before make far
// more likely. The typed word competes with its neighbours, each with its
// context gain; a neighbour replaces it only where the words before make the
// typed word itself unlikely, favour the neighbour by far, and its score
// with the gain leads the typed word's, and the next neighbour's by the
// keyboard's lead. A word the user taught stays.
constexpr std::size_t REAL_WORD_RANKED = 8;   // the typed word and its nearest neighbours
constexpr double REAL_WORD_SLIP = 2.4;        // one near slip, as the caution layer has it
constexpr double REAL_WORD_TYPED_GAIN = -1.0; // the typed word a tenth as likely here
constexpr double REAL_WORD_GAIN = 2.5;        // the neighbour's gain over the typed word's
constexpr double REAL_WORD_LEAD = 1.0;        // and its lead with the scores

FixDecision decide_real_word(const Engine& engine, std::string_view word,
                             const WordsBefore& before) {
    const FixDecision known{std::nullopt, FixReason::KnownWord, std::nullopt};
    if (word.size() < detail::SHORTEST_SEARCHED_WORD || detail::is_taught_word(engine, word)) {
        return known;
    }
    const std::vector<CandidateDetail> ranked =
        detail::rank_leading(engine, word, REAL_WORD_RANKED);
    const auto typed = std::find_if(ranked.begin(), ranked.end(),
                                    [&](const CandidateDetail& c) { return c.word == word; });
    if (typed == ranked.end()) {
        return known;
    }
    const double typed_gain = contender_context_gain(engine, before, word);
    const double typed_total = typed->score + typed_gain;
    const CandidateDetail* best = nullptr;
    double best_total = -std::numeric_limits<double>::infinity();
    double best_gain = 0.0;
    double next_total = -std::numeric_limits<double>::infinity();
    for (const CandidateDetail& c : ranked) {
        if (&c == &*typed || c.distance != 1 || !c.keyboard_explains ||
            c.keyboard_cost > REAL_WORD_SLIP || c.word_score < detail::LOWEST_FIX_SCORE ||
            forms_of_one_word(word, c.word)) {
            continue;
        }
        const double gain = contender_context_gain(engine, before, c.word);
        const double total = c.score + gain;
        if (total > best_total) {
            next_total = best_total;
            best = &c;
            best_total = total;
            best_gain = gain;
        } else {
            next_total = std::max(next_total, total);
        }
    }
    if (best == nullptr || typed_gain > REAL_WORD_TYPED_GAIN ||
        best_gain - typed_gain < REAL_WORD_GAIN || best_total - typed_total < REAL_WORD_LEAD ||
        best_total - next_total < detail::KEYBOARD_LEAD) {
        return known;
    }
    return {std::string(best->word), FixReason::RealWord,
            std::min(best_total - typed_total, best_total - next_total)};
}

} // namespace

double contender_context_gain(const Engine& engine, const WordsBefore& before,
                              std::string_view contender) {
    return weighted_gain(context_gain(engine, before, contender));
}

namespace {

// The decision as English alone has it.
FixDecision decide_in_english(const Engine& engine, std::string_view word, bool with_lead,
                              const WordsBefore* before) {
    if (const std::optional<std::string_view> replacement = contraction_replacement(engine, word)) {
        return {std::string(*replacement), FixReason::Contraction, std::nullopt};
    }
    if (is_known_word(engine, word)) {
        if (before != nullptr && detail::engine_storage(engine).real_word_step &&
            context_known(engine, *before)) {
            return decide_real_word(engine, word, *before);
        }
        return {std::nullopt, FixReason::KnownWord, std::nullopt};
    }
    if (word.size() < detail::SHORTEST_SEARCHED_WORD) {
        return {std::nullopt, FixReason::TooShort, std::nullopt};
    }
    if (before != nullptr) {
        if (const detail::ContextAfter after = detail::find_context(engine, *before);
            after.previous) {
            return in_variety(engine, decide_in_context(engine, word, after));
        }
    }
    if (by_variety(engine)) {
        return in_variety(engine, decide_by_variety(engine, word));
    }
    // Asked for: the lead of a fix the ranking alone would make, where it is
    // far or the word short.
    std::optional<std::vector<CandidateDetail>> wider_ranked;
    auto lead_wanted = [&](const std::vector<CandidateDetail>& first) {
        const Contender best = contender(engine, first.front());
        return (first.front().distance >= 2 || word.size() <= LONGEST_WITH_LEAD) && !best.rare &&
               (first.size() < 2 || best.score - first[1].score >= best.lead_needed);
    };
    const detail::WiderLead wider{LEAD_EXACT_BELOW, lead_wanted, &wider_ranked};
    // The best two of each kind are all the decision looks at; of the ranked
    // words, the second only where it is within the first one's lead.
    const std::vector<CandidateDetail> ranked =
        detail::best_candidates(engine, word, with_lead ? &wider : nullptr);
    const std::vector<SplitCandidate> splits = split_candidates(engine, word);
    std::vector<Contender> contenders = best_two_of_each(engine, ranked, splits);
    FixDecision decision = settle(contenders);
    if (decision.reason == FixReason::Fix && wider_ranked) {
        // The same contenders, with the second ranked word exact within the
        // larger lead; the first is the same word.
        decision.lead = detail::contenders_lead(*wider_ranked, splits);
    }
    return decision;
}

} // namespace

FixDecision find_fix_explained(const Engine& engine, std::string_view word, bool with_lead,
                               const WordsBefore* before) {
    // A word of another language the user writes in is theirs, even where
    // English has a contraction typed like it (French dont), unless it is a
    // rare word of it that English reads as a plain slip.
    if (is_chosen_language_word(engine, word)) {
        if (detail::may_be_english_typo(engine, word, before)) {
            FixDecision english = decide_in_english(engine, word, with_lead, before);
            if (detail::english_fix_stands(engine, word, english, before)) {
                return english;
            }
        }
        return {std::nullopt, FixReason::OtherLanguage, std::nullopt};
    }
    return decide_in_english(engine, word, with_lead, before);
}

void set_real_word_step(Engine& engine, bool on) {
    detail::engine_storage(engine).real_word_step = on;
}

double detail::contenders_lead(const std::vector<CandidateDetail>& ranked,
                               const std::vector<SplitCandidate>& splits) {
    std::vector<double> scores;
    for (std::size_t i = 0; i < std::min<std::size_t>(ranked.size(), 2); ++i) {
        scores.push_back(ranked[i].score);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(splits.size(), 2); ++i) {
        scores.push_back(splits[i].score);
    }
    std::sort(scores.begin(), scores.end(), std::greater<>());
    return scores.size() >= 2 ? scores[0] - scores[1] : std::numeric_limits<double>::infinity();
}

std::optional<std::string> written_fix(const FixDecision& decision) {
    return decision.spelled ? decision.spelled : decision.fix;
}

std::optional<std::string> find_fix(const Engine& engine, std::string_view word) {
    return written_fix(find_fix_explained(engine, word));
}

} // namespace pellix
