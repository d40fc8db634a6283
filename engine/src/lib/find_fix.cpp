// The decision for one lowercase word: a contraction rule, or the best
// candidate when it is common enough and clearly ahead of the runner-up.
#include "pellix/correct.hpp"
#include "rank_with_index.hpp"
#include "search_limits.hpp"

namespace pellix {

FixDecision find_fix_explained(const Engine& engine, std::string_view word) {
    if (const std::optional<std::string_view> replacement = contraction_replacement(engine, word)) {
        return {std::string(*replacement), FixReason::Contraction};
    }
    if (is_known_word(engine, word)) {
        return {std::nullopt, FixReason::KnownWord};
    }
    if (word.size() < detail::SHORTEST_SEARCHED_WORD) {
        return {std::nullopt, FixReason::TooShort};
    }
    // The best two of the ranking are all the decision looks at.
    const std::vector<CandidateDetail> ranked = detail::rank_leading(engine, word, 2);
    if (ranked.empty()) {
        return {std::nullopt, FixReason::NoCandidates};
    }
    const CandidateDetail& best = ranked.front();
    // A rare word that ranks first blocks every other replacement too.
    const std::optional<std::uint16_t> best_score = word_score(engine, best.word);
    if (!best_score || *best_score < detail::LOWEST_FIX_SCORE) {
        return {std::nullopt, FixReason::RareBest};
    }
    if (ranked.size() >= 2) {
        const double lead = best.score - ranked[1].score;
        const double needed =
            best.keyboard_explains ? detail::KEYBOARD_LEAD : detail::ORTHOGRAPHY_LEAD;
        if (lead < needed) {
            return {std::nullopt, FixReason::LeadTooSmall};
        }
    }
    return {std::string(best.word), FixReason::Fix};
}

std::optional<std::string> find_fix(const Engine& engine, std::string_view word) {
    return find_fix_explained(engine, word).fix;
}

} // namespace pellix
