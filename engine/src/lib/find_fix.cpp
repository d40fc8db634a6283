// The decision for one lowercase word: a contraction rule, or the best
// candidate when it is common enough and clearly ahead of the runner-up. The
// candidates are the ranked words and the readings of the word as two words
// whose space was missed; where no such reading exists the decision is the
// ranking's alone.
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

// The decision where the words before are known: the best ranked words and
// splits, each with its context gain, and the lead of the best over the next.
FixDecision decide_in_context(const Engine& engine, std::string_view word,
                              const WordsBefore& before) {
    const std::vector<CandidateDetail> ranked =
        detail::rank_leading(engine, word, CONTEXT_CONTENDERS);
    const std::vector<SplitCandidate> splits = split_candidates(engine, word);
    std::vector<Contender> contenders;
    for (const CandidateDetail& candidate : ranked) {
        contenders.push_back(contender(engine, candidate));
        contenders.back().score += contender_context_gain(engine, before, candidate.word);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(splits.size(), 2); ++i) {
        contenders.push_back(contender(splits[i]));
        contenders.back().score += contender_context_gain(engine, before, splits[i].first);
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

bool context_known(const Engine& engine, const WordsBefore& before) {
    return context_gain(engine, {before.previous, {}}, "").has_value();
}

} // namespace

double contender_context_gain(const Engine& engine, const WordsBefore& before,
                              std::string_view contender) {
    const std::optional<double> gain = context_gain(engine, before, contender);
    return gain ? CONTEXT_WEIGHT * std::clamp(*gain, -CONTEXT_GAIN_BOUND, CONTEXT_GAIN_BOUND) : 0.0;
}

FixDecision find_fix_explained(const Engine& engine, std::string_view word, bool with_lead,
                               const WordsBefore* before) {
    // A word of another language the user writes in is theirs, even where
    // English has a contraction typed like it (French dont).
    if (is_chosen_language_word(engine, word)) {
        return {std::nullopt, FixReason::OtherLanguage, std::nullopt};
    }
    if (const std::optional<std::string_view> replacement = contraction_replacement(engine, word)) {
        return {std::string(*replacement), FixReason::Contraction, std::nullopt};
    }
    if (is_known_word(engine, word)) {
        return {std::nullopt, FixReason::KnownWord, std::nullopt};
    }
    if (word.size() < detail::SHORTEST_SEARCHED_WORD) {
        return {std::nullopt, FixReason::TooShort, std::nullopt};
    }
    if (before != nullptr && context_known(engine, *before)) {
        return decide_in_context(engine, word, *before);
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
    std::vector<Contender> contenders;
    for (std::size_t i = 0; i < std::min<std::size_t>(ranked.size(), 2); ++i) {
        contenders.push_back(contender(engine, ranked[i]));
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(splits.size(), 2); ++i) {
        contenders.push_back(contender(splits[i]));
    }
    FixDecision decision = settle(contenders);
    if (decision.reason == FixReason::Fix && wider_ranked) {
        // The same contenders, with the second ranked word exact within the
        // larger lead; the first is the same word.
        decision.lead = detail::contenders_lead(*wider_ranked, splits);
    }
    return decision;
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

std::optional<std::string> find_fix(const Engine& engine, std::string_view word) {
    return find_fix_explained(engine, word).fix;
}

} // namespace pellix
