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
#include <optional>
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

// The orthography cost above which the entry's final score stays below
// `score` (by more than the slack): INF when its keyboard cost alone reaches
// that score.
double cost_to_reach(const CandidateDetail& detail, double score) {
    const double wanted = std::pow(10.0, score - SCORE_SLACK - detail.word_score / 100.0) -
                          std::pow(10.0, -detail.keyboard_cost);
    return wanted > 0.0 ? -std::log10(wanted) : INF;
}

// A keyboard cost already worked out for the candidate at `position`.
struct KnownCost {
    std::uint32_t position = 0;
    double cost = 0.0;
};

// What one ranking of a word's hits priced, for another ranking of the same
// hits: the rules of the typed word, and per hit the orthography cost with
// the bound it was worked out under (-INF: not priced).
struct PricedHits {
    std::optional<detail::TypedWordRules> rules;
    std::vector<double> cost;
    std::vector<double> bound;
};

// The ranking of the hits found for a word, cut to the leading entries.
// `known`: keyboard costs of some of the hits, in list order. With a finite
// `decisive_lead`, entries after the first are ranked exactly only while they
// are within that lead of it: others may be left out, or stand in for one
// another (what rank_for_decision promises). `memo`, when given, keeps what
// is priced and is read by a later call on the same hits.
std::vector<CandidateDetail> rank_hits(const Engine& engine, std::string_view word,
                                       const std::vector<detail::CandidateHit>& hits,
                                       std::size_t leading, std::span<const KnownCost> known = {},
                                       double decisive_lead = INF, PricedHits* memo = nullptr) {
    std::vector<CandidateDetail> ranked;
    const CandidateList candidates = candidate_list(engine);

    const int operations = detail::keyboard_operation_limit(word.size());
    std::string typed_buffer;
    std::string candidate_buffer;
    const std::string_view typed = anchored(typed_buffer, word);

    ranked.reserve(hits.size());
    std::size_t next_known = 0;
    for (const detail::CandidateHit& hit : hits) {
        const CandidateEntry entry = candidates[hit.position];
        CandidateDetail detail;
        detail.word = entry.word;
        detail.word_score = entry.score;
        detail.distance = hit.distance;
        while (next_known < known.size() && known[next_known].position < hit.position) {
            ++next_known;
        }
        if (hit.distance > operations) {
            detail.keyboard_cost = INF;
        } else if (next_known < known.size() && known[next_known].position == hit.position) {
            detail.keyboard_cost = known[next_known].cost;
        } else {
            detail.keyboard_cost =
                typing_cost(engine, typed, anchored(candidate_buffer, entry.word),
                            CostModel::Keyboard, operations);
        }
        detail.preliminary_score =
            entry.score / 100.0 -
            std::min(detail::DISTANCE_WEIGHT * hit.distance, detail.keyboard_cost);
        ranked.push_back(detail);
    }
    // The hits are in list order, so a stable sort keeps that order for ties;
    // hit_of[place] is the hit at each place.
    std::vector<std::size_t> hit_of(ranked.size());
    for (std::size_t i = 0; i < hit_of.size(); ++i) {
        hit_of[i] = i;
    }
    std::stable_sort(hit_of.begin(), hit_of.end(), [&](std::size_t a, std::size_t b) {
        return ranked[a].preliminary_score > ranked[b].preliminary_score;
    });
    {
        std::vector<CandidateDetail> sorted;
        sorted.reserve(ranked.size());
        for (const std::size_t hit : hit_of) {
            sorted.push_back(ranked[hit]);
        }
        ranked = std::move(sorted);
    }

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
    std::optional<detail::TypedWordRules> own_rules;
    std::optional<detail::TypedWordRules>& rules = memo != nullptr ? memo->rules : own_rules;
    if (priced > 0 && !rules) {
        rules = detail::typed_word_rules(engine, typed);
    }
    if (memo != nullptr && memo->cost.size() != hits.size()) {
        memo->cost.assign(hits.size(), INF);
        memo->bound.assign(hits.size(), -INF);
    }
    // `bound`: the orthography cost above which the entry need not be priced
    // exactly (it is then priced at some cost above that, which it exceeds).
    // A cost kept under a bound at least as high is exact, or above that
    // bound and so above this one.
    auto price = [&](std::size_t place, double bound) {
        const std::size_t hit = hit_of[place];
        if (memo != nullptr && memo->bound[hit] >= bound) {
            ranked[place].orthography_cost = memo->cost[hit];
        } else {
            ranked[place].orthography_cost =
                detail::ORTHOGRAPHY_PENALTY +
                detail::orthography_cost(engine, *rules,
                                         anchored(candidate_buffer, ranked[place].word),
                                         bound - detail::ORTHOGRAPHY_PENALTY);
            if (memo != nullptr) {
                memo->cost[hit] = ranked[place].orthography_cost;
                memo->bound[hit] = bound;
            }
        }
        settle(place);
    };
    if (leading >= ranked.size()) {
        for (std::size_t place = 0; place < priced; ++place) {
            price(place, INF);
        }
    } else {
        // Only the leading entries are wanted: price the entries in the order
        // of the best final score they could reach (the orthography cost is
        // at least its penalty and the least cost per unit of distance times
        // the entry's distance) and stop once none of the rest can get in.
        const double per_distance = detail::least_orthography_cost_per_distance(engine);
        std::vector<std::pair<double, std::size_t>> reachable;
        reachable.reserve(priced);
        for (std::size_t place = 0; place < priced; ++place) {
            CandidateDetail bound = ranked[place];
            bound.orthography_cost =
                detail::ORTHOGRAPHY_PENALTY + per_distance * ranked[place].distance;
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
        // The final score an entry must reach to matter: that of the last
        // leading entry, or, for the decision, more than the lead below the
        // first one.
        auto wanted = [&] {
            double score = best.size() == leading ? best.back() : -INF;
            if (!best.empty() && decisive_lead < INF) {
                score = std::max(score, best.front() - decisive_lead - SCORE_SLACK);
            }
            return score;
        };
        for (const auto& [bound, place] : reachable) {
            const double needed = wanted();
            if (bound + SCORE_SLACK < needed) {
                break;
            }
            const std::size_t settled = final_places.size();
            price(place, needed > -INF ? cost_to_reach(ranked[place], needed) : INF);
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

// Whether near candidates left out of a scan, none scoring above
// `highest_left` (they could not be priced), could have come among the
// leading entries ranked without them.
bool near_left_out_cannot_matter(const std::vector<CandidateDetail>& result, std::size_t leading,
                                 int highest_left) {
    const double left_at_most = highest_left / 100.0 - detail::cheapest_keyboard_step();
    return highest_left == detail::NOTHING_LEFT ||
           (result.size() == leading && result.back().score > left_at_most + SCORE_SLACK);
}

// Whether candidates a cut left out of a scan could have changed the decision
// between the leading two entries ranked without them (the first entry, and
// whether the second is within the first's lead). None of them can when each
// one scores more than that lead below the first entry, and comes after the
// first entry in the preliminary order, and after the second one too where
// that is within the lead: then both keep their places, so their prices. Any
// other entry they push out of the priced places only loses score.
// `least_lead`: a lead the second entry must be exact within, whatever the
// first entry's own.
bool cut_left_out_cannot_matter(const std::vector<CandidateDetail>& result,
                                const detail::ScanLeft& left, double least_lead) {
    if (left.cut_final == -INF) {
        return true;
    }
    if (result.empty()) {
        return false;
    }
    const CandidateDetail& best = result.front();
    const double lead = std::max(least_lead, best.keyboard_explains ? detail::KEYBOARD_LEAD
                                                                    : detail::ORTHOGRAPHY_LEAD);
    auto keeps_place = [&](const CandidateDetail& entry) {
        return entry.preliminary_score > left.cut_preliminary + SCORE_SLACK;
    };
    if (!(left.cut_final + SCORE_SLACK < best.score - lead) || !keeps_place(best)) {
        return false;
    }
    return result.size() < 2 || result[1].score + SCORE_SLACK < best.score - lead ||
           keeps_place(result[1]);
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
        if (near_left_out_cannot_matter(result, leading, highest_left)) {
            return result;
        }
    }
    return rank_hits(engine, word, detail::scan_candidates(index, word, detail::ORTHOGRAPHY_SCORED),
                     leading);
}

std::vector<CandidateDetail> detail::rank_for_decision(const Engine& engine,
                                                       const CandidateIndex& index,
                                                       std::string_view word) {
    return detail::rank_within_lead(engine, index, word, 0.0);
}

std::vector<CandidateDetail> detail::rank_within_lead(const Engine& engine,
                                                      const CandidateIndex& index,
                                                      std::string_view word, double lead,
                                                      const WiderLead* wider) {
    if (word.size() > detail::LONGEST_SEARCHED_WORD) {
        return {};
    }
    constexpr std::size_t LEADING = 2;
    const double most_lead = std::max({detail::KEYBOARD_LEAD, detail::ORTHOGRAPHY_LEAD, lead});
    if (!is_known_word(engine, word)) {
        const CandidateList candidates = candidate_list(engine);
        const int operations = detail::keyboard_operation_limit(word.size());
        std::string typed_buffer;
        std::string candidate_buffer;
        const std::string_view typed = anchored(typed_buffer, word);
        // A near candidate's final score is at least its word score / 100
        // less its keyboard cost, which the ranking then needs again.
        std::vector<KnownCost> known;
        detail::DecisionCut cut;
        cut.near_score = [&](std::uint32_t position, int) {
            const CandidateEntry entry = candidates[position];
            const double cost = typing_cost(engine, typed, anchored(candidate_buffer, entry.word),
                                            CostModel::Keyboard, operations);
            known.push_back({position, cost});
            return entry.score / 100.0 - cost;
        };
        cut.lead = most_lead;
        cut.per_distance = detail::least_orthography_cost_per_distance(engine);
        // A near candidate costs at least one step in either model: the word
        // is not known, so no candidate is the word itself.
        const double cheapest_step = detail::cheapest_keyboard_step();
        cut.near_final_drop =
            -std::log10(std::pow(10.0, -cheapest_step) +
                        std::pow(10.0, -(detail::ORTHOGRAPHY_PENALTY + cut.per_distance)));
        cut.near_preliminary_drop = std::min(detail::DISTANCE_WEIGHT, cheapest_step);
        detail::ScanLeft left;
        const std::vector<detail::CandidateHit> hits =
            detail::scan_best_candidates(index, word, detail::ORTHOGRAPHY_SCORED, cut, left);
        std::sort(known.begin(), known.end(),
                  [](const KnownCost& a, const KnownCost& b) { return a.position < b.position; });
        PricedHits priced_hits;
        std::vector<CandidateDetail> result =
            rank_hits(engine, word, hits, LEADING, known, most_lead, &priced_hits);
        if (!near_left_out_cannot_matter(result, LEADING, left.near)) {
            // Near candidates left out below the floor could matter; the scan
            // for the leading entries would leave out the same ones. Its two
            // entries are exact, so within any lead.
            result = rank_hits(engine, word,
                               detail::scan_candidates(index, word, detail::ORTHOGRAPHY_SCORED),
                               LEADING);
            if (wider != nullptr && !result.empty() && wider->wanted(result)) {
                *wider->result = result;
            }
            return result;
        }
        if (cut_left_out_cannot_matter(result, left, lead)) {
            if (wider != nullptr && !result.empty() && wider->wanted(result)) {
                // The same hits priced for the wider lead, where what the scan
                // left out cannot matter to it either; otherwise a ranking of
                // its own.
                const double wider_most = std::max(most_lead, wider->lead);
                std::vector<CandidateDetail> priced =
                    rank_hits(engine, word, hits, LEADING, known, wider_most, &priced_hits);
                *wider->result = near_left_out_cannot_matter(priced, LEADING, left.near) &&
                                         cut_left_out_cannot_matter(priced, left, wider->lead)
                                     ? std::move(priced)
                                     : detail::rank_within_lead(engine, index, word, wider->lead);
            }
            return result;
        }
    }
    std::vector<CandidateDetail> result = detail::rank_with_index(engine, index, word, LEADING);
    if (wider != nullptr && !result.empty() && wider->wanted(result)) {
        *wider->result = result;
    }
    return result;
}

std::vector<CandidateDetail> detail::best_candidates(const Engine& engine, std::string_view word,
                                                     const WiderLead* wider) {
    return detail::rank_within_lead(engine, detail::engine_storage(engine).candidate_index, word,
                                    0.0, wider);
}

std::vector<CandidateDetail> detail::best_candidates_within(const Engine& engine,
                                                            std::string_view word, double lead) {
    return detail::rank_within_lead(engine, detail::engine_storage(engine).candidate_index, word,
                                    lead);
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
