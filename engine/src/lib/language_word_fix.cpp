// A word of another language the user writes in is theirs unless it is a
// rare word of it that is plainly an English slip: the sets hold every form
// of their lists (over two million for Polish), so that many slips on
// English words spell one (copule for couple, werse for were), and a set
// also answers for one in 128 of the words it lacks (one in 64 for Polish).
#include "language_word_fix.hpp"

#include "pellix/languages.hpp"
#include "rank_with_index.hpp"
#include "search_limits.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace pellix::detail {

namespace {

constexpr double LANGUAGE_WORD_SLIP = 2.4; // one near slip, as the real-word step has it
constexpr unsigned COMMON_ENGLISH = 400;   // the fix's word score: 10 in a million words
constexpr double LANGUAGE_WORD_LEAD = 2 * KEYBOARD_LEAD; // over the next candidate
constexpr std::size_t RANKED = 8;                        // where the fix is looked for

} // namespace

bool may_be_english_typo(const Engine& engine, std::string_view word, const WordsBefore* before) {
    return !is_chosen_common_word(engine, word) &&
           (before == nullptr || (!is_chosen_language_word_only(engine, before->previous) &&
                                  !is_chosen_language_word_only(engine, before->before_previous)));
}

bool english_fix_stands(const Engine& engine, std::string_view word, const FixDecision& english,
                        const WordsBefore* before) {
    if (english.reason != FixReason::Fix || !english.fix) {
        return false;
    }
    // The exact ranking: the decision's own may leave out what is not within
    // the keyboard's lead.
    const std::vector<CandidateDetail> ranked = rank_leading(engine, word, RANKED);
    const auto fix = std::find_if(ranked.begin(), ranked.end(),
                                  [&](const CandidateDetail& c) { return c.word == *english.fix; });
    if (fix == ranked.end() || fix->distance != 1 || fix->keyboard_cost > LANGUAGE_WORD_SLIP ||
        fix->word_score < COMMON_ENGLISH) {
        return false;
    }
    double next = -std::numeric_limits<double>::infinity();
    for (const CandidateDetail& c : ranked) {
        if (&c != &*fix) {
            next = std::max(next, c.score);
        }
    }
    // Where the words before are known, they must not make the fix less
    // likely than it is alone.
    return fix->score - next >= LANGUAGE_WORD_LEAD &&
           (before == nullptr || contender_context_gain(engine, *before, fix->word) >= 0.0);
}

} // namespace pellix::detail
