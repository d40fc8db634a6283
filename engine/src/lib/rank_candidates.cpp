// Ranking the candidates within reach of a typed word: a preliminary order by
// word score and distance (the keyboard model priced only within its
// operation limit), then the final order once the orthography model has
// priced the leading entries.
#include "candidate_scan.hpp"
#include "engine_storage.hpp"
#include "pellix/candidate_index.hpp"
#include "pellix/correct.hpp"
#include "rank_with_index.hpp"
#include "search_limits.hpp"
#include "typed_word_rules.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace pellix {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// "^" + word + "$", in a buffer reused for every candidate.
std::string_view anchored(std::string& buffer, std::string_view word) {
    buffer.clear();
    buffer.push_back('^');
    buffer.append(word);
    buffer.push_back('$');
    return buffer;
}

// The two models are alternative explanations: their likelihoods add.
double final_score(const CandidateDetail& detail) {
    return detail.word_score / 100.0 + std::log10(std::pow(10.0, -detail.keyboard_cost) +
                                                  std::pow(10.0, -detail.orthography_cost));
}

// Allowance for rounding when a bound on a final score is compared with one.
constexpr double SCORE_SLACK = 1e-9;

// The ranking of the hits found for a word, cut to the leading entries.
std::vector<CandidateDetail> rank_hits(const Engine& engine, std::string_view word,
                                       const std::vector<detail::CandidateHit>& hits,
                                       std::size_t leading) {
    std::vector<CandidateDetail> ranked;
    const std::span<const CandidateEntry> candidates = candidate_list(engine);

    const int operations = detail::keyboard_operation_limit(word.size());
    std::string typed_buffer;
    std::string candidate_buffer;
    const std::string_view typed = anchored(typed_buffer, word);

    ranked.reserve(hits.size());
    for (const detail::CandidateHit& hit : hits) {
        const CandidateEntry& entry = candidates[hit.position];
        CandidateDetail detail;
        detail.word = entry.word;
        detail.word_score = entry.score;
        detail.distance = hit.distance;
        detail.keyboard_cost =
            hit.distance <= operations
                ? typing_cost(engine, typed, anchored(candidate_buffer, entry.word),
                              CostModel::Keyboard, operations)
                : INF;
        detail.preliminary_score =
            entry.score / 100.0 -
            std::min(detail::DISTANCE_WEIGHT * hit.distance, detail.keyboard_cost);
        ranked.push_back(detail);
    }
    // The hits are in list order, so a stable sort keeps that order for ties.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const CandidateDetail& a, const CandidateDetail& b) {
                         return a.preliminary_score > b.preliminary_score;
                     });

    // From here each entry is known by its preliminary place, the tie-breaker
    // of the final order.
    const std::size_t priced = std::min(ranked.size(), detail::ORTHOGRAPHY_SCORED);
    std::vector<std::size_t> final_places;
    final_places.reserve(ranked.size());
    auto settle = [&](std::size_t place) {
        CandidateDetail& detail = ranked[place];
        detail.score = final_score(detail);
        if (std::isfinite(detail.score)) {
            detail.keyboard_explains = detail.keyboard_cost <= detail.orthography_cost;
            final_places.push_back(place);
        }
    };
    for (std::size_t place = priced; place < ranked.size(); ++place) {
        ranked[place].orthography_cost = INF;
        settle(place);
    }
    // The rules that can apply to the typed word are the same for every
    // candidate priced: found once here.
    const detail::TypedWordRules typed_rules =
        priced > 0 ? detail::typed_word_rules(engine, typed) : detail::TypedWordRules{};
    auto price = [&](std::size_t place) {
        ranked[place].orthography_cost =
            detail::ORTHOGRAPHY_PENALTY +
            detail::orthography_cost(engine, typed_rules,
                                     anchored(candidate_buffer, ranked[place].word));
        settle(place);
    };
    if (leading >= ranked.size()) {
        for (std::size_t place = 0; place < priced; ++place) {
            price(place);
        }
    } else {
        // Only the leading entries are wanted: price the entries in the order
        // of the best final score they could reach (the orthography cost is
        // at least its penalty) and stop once none of the rest can get in.
        std::vector<std::pair<double, std::size_t>> reachable;
        reachable.reserve(priced);
        for (std::size_t place = 0; place < priced; ++place) {
            CandidateDetail bound = ranked[place];
            bound.orthography_cost = detail::ORTHOGRAPHY_PENALTY;
            reachable.emplace_back(final_score(bound), place);
        }
        std::sort(reachable.begin(), reachable.end(), [](const auto& a, const auto& b) {
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        });
        std::vector<double> best; // the leading final scores so far, highest first
        auto note = [&](double score) {
            best.insert(std::upper_bound(best.begin(), best.end(), score, std::greater<>()), score);
            if (best.size() > leading) {
                best.pop_back();
            }
        };
        for (const std::size_t place : final_places) {
            note(ranked[place].score);
        }
        for (const auto& [bound, place] : reachable) {
            if (best.size() == leading && bound + SCORE_SLACK < best.back()) {
                break;
            }
            const std::size_t settled = final_places.size();
            price(place);
            if (final_places.size() > settled) {
                note(ranked[place].score);
            }
        }
    }

    std::sort(final_places.begin(), final_places.end(), [&](std::size_t a, std::size_t b) {
        return ranked[a].score > ranked[b].score || (ranked[a].score == ranked[b].score && a < b);
    });
    if (final_places.size() > leading) {
        final_places.resize(leading);
    }
    std::vector<CandidateDetail> result;
    result.reserve(final_places.size());
    for (const std::size_t place : final_places) {
        result.push_back(ranked[place]);
    }
    return result;
}

} // namespace

std::vector<CandidateDetail> detail::rank_with_index(const Engine& engine,
                                                     const CandidateIndex& index,
                                                     std::string_view word, std::size_t leading) {
    if (word.size() > detail::LONGEST_SEARCHED_WORD) {
        return {};
    }
    // For the leading entries the scan may leave out near candidates that
    // can be neither priced nor, unpriced, score above what the leading
    // entries scored; whether they could is known only once those are
    // ranked, and then the full scan decides. A known word can be a
    // candidate at distance 0, which no such bound covers.
    if (leading != detail::EVERY_PLACE && !is_known_word(engine, word)) {
        int highest_left = detail::NOTHING_LEFT;
        const std::vector<detail::CandidateHit> hits =
            detail::scan_leading_candidates(index, word, detail::ORTHOGRAPHY_SCORED, highest_left);
        std::vector<CandidateDetail> result = rank_hits(engine, word, hits, leading);
        const double left_at_most = highest_left / 100.0 - detail::cheapest_keyboard_step();
        if (highest_left == detail::NOTHING_LEFT ||
            (result.size() == leading && result.back().score > left_at_most + SCORE_SLACK)) {
            return result;
        }
    }
    return rank_hits(engine, word, detail::scan_candidates(index, word, detail::ORTHOGRAPHY_SCORED),
                     leading);
}

std::vector<CandidateDetail> detail::rank_leading(const Engine& engine, std::string_view word,
                                                  std::size_t leading) {
    return detail::rank_with_index(engine, detail::engine_storage(engine).candidate_index, word,
                                   leading);
}

std::vector<CandidateDetail> rank_candidates_detailed(const Engine& engine, std::string_view word) {
    return detail::rank_leading(engine, word, detail::EVERY_PLACE);
}

std::vector<RankedCandidate> rank_candidates(const Engine& engine, std::string_view word) {
    const std::vector<CandidateDetail> detailed = rank_candidates_detailed(engine, word);
    std::vector<RankedCandidate> ranked;
    ranked.reserve(detailed.size());
    for (const CandidateDetail& detail : detailed) {
        ranked.push_back({detail.word, detail.score, detail.keyboard_explains});
    }
    return ranked;
}

} // namespace pellix
