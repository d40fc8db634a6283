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

// The likelihood of a cost: 10 to the minus cost, 0 for an infinite one.
double likelihood(double cost) {
    return cost == INF ? 0.0 : std::pow(10.0, -cost);
}

// The two models are alternative explanations: their likelihoods add. The
// keyboard's is worked out once per entry (`keyboard_likelihood`).
double final_score(const CandidateDetail& detail, double keyboard_likelihood) {
    return detail.word_score / 100.0 +
           std::log10(keyboard_likelihood + likelihood(detail.orthography_cost));
}

// Allowance for rounding when a bound on a final score is compared with one.
constexpr double SCORE_SLACK = 1e-9;

// The orthography cost above which the entry's final score stays below
// `score` (by more than the slack): INF when its keyboard cost alone reaches
// that score.
double cost_to_reach(const CandidateDetail& detail, double keyboard_likelihood, double score) {
    const double wanted =
        std::pow(10.0, score - SCORE_SLACK - detail.word_score / 100.0) - keyboard_likelihood;
    return wanted > 0.0 ? -std::log10(wanted) : INF;
}

// A keyboard cost already worked out for the candidate at `position`.
struct KnownCost {
    std::uint32_t position = 0;
    double cost = 0.0;
};

// A word's hits with what their rankings have priced, so that a second
// ranking of the same hits (for a wider lead) reuses it: the rules of the
// typed word, and per hit the orthography cost with the bound it was worked
// out under (-INF: not priced).
struct PricedHits {
    std::vector<detail::CandidateHit> hits; // in list order
    std::vector<KnownCost> known;           // keyboard costs of some of them, in list order
    std::string typed;                      // the anchored typed word, which `rules` points into
    std::optional<detail::TypedWordRules> rules;
    std::vector<double> cost;
    std::vector<double> bound;
};

// One ranking of a word's hits. Entries are known by their preliminary
// place from the sort on, the tie-breaker of the final order; `hit_of[place]`
// is the hit at each place, `final_places` the places with a finite final
// score so far.
struct Ranking {
    const Engine& engine;
    std::string_view word;
    PricedHits& memo;
    std::size_t leading = 0;
    double decisive_lead = INF;
    std::string candidate_buffer;
    std::string_view typed; // the memo's
    std::vector<CandidateDetail> ranked;
    std::vector<std::size_t> hit_of;
    std::vector<double> keyboard_likelihood; // by place
    std::size_t priced = 0;                  // the places the orthography model prices
    std::vector<std::size_t> final_places;
};

// Each hit priced by the keyboard model within its operation limit, and its
// preliminary score.
void price_keyboard(Ranking& r) {
    const CandidateList candidates = candidate_list(r.engine);
    const int operations = detail::keyboard_operation_limit(r.word.size());
    const std::span<const KnownCost> known = r.memo.known;
    r.ranked.reserve(r.memo.hits.size());
    std::size_t next_known = 0;
    for (const detail::CandidateHit& hit : r.memo.hits) {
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
                typing_cost(r.engine, r.typed, anchored(r.candidate_buffer, entry.word),
                            CostModel::Keyboard, operations);
        }
        detail.preliminary_score =
            entry.score / 100.0 -
            std::min(detail::DISTANCE_WEIGHT * hit.distance, detail.keyboard_cost);
        r.ranked.push_back(detail);
    }
}

// The preliminary order. The hits are in list order, so a stable sort keeps
// that order for ties.
void sort_preliminary(Ranking& r) {
    r.hit_of.resize(r.ranked.size());
    for (std::size_t i = 0; i < r.hit_of.size(); ++i) {
        r.hit_of[i] = i;
    }
    std::stable_sort(r.hit_of.begin(), r.hit_of.end(), [&](std::size_t a, std::size_t b) {
        return r.ranked[a].preliminary_score > r.ranked[b].preliminary_score;
    });
    std::vector<CandidateDetail> sorted;
    sorted.reserve(r.ranked.size());
    for (const std::size_t hit : r.hit_of) {
        sorted.push_back(r.ranked[hit]);
    }
    r.ranked = std::move(sorted);
    r.keyboard_likelihood.reserve(r.ranked.size());
    for (const CandidateDetail& detail : r.ranked) {
        r.keyboard_likelihood.push_back(likelihood(detail.keyboard_cost));
    }
    r.priced = std::min(r.ranked.size(), detail::ORTHOGRAPHY_SCORED);
    r.final_places.reserve(r.ranked.size());
}

void settle(Ranking& r, std::size_t place) {
    CandidateDetail& detail = r.ranked[place];
    detail.score = final_score(detail, r.keyboard_likelihood[place]);
    if (std::isfinite(detail.score)) {
        detail.keyboard_explains = detail.keyboard_cost <= detail.orthography_cost;
        r.final_places.push_back(place);
    }
}

// The places past the priced ones: the keyboard model alone.
void settle_unpriced(Ranking& r) {
    for (std::size_t place = r.priced; place < r.ranked.size(); ++place) {
        r.ranked[place].orthography_cost = INF;
        settle(r, place);
    }
    // The rules that can apply to the typed word are the same for every
    // candidate priced: found once.
    if (r.priced > 0 && !r.memo.rules) {
        r.memo.rules = detail::typed_word_rules(r.engine, r.typed);
    }
    if (r.memo.cost.size() != r.memo.hits.size()) {
        r.memo.cost.assign(r.memo.hits.size(), INF);
        r.memo.bound.assign(r.memo.hits.size(), -INF);
    }
}

// The orthography cost of a place, exact up to `bound` (above it, some cost
// above that bound). A cost kept under a bound at least as high is exact, or
// above that bound and so above this one.
void price_orthography(Ranking& r, std::size_t place, double bound) {
    const std::size_t hit = r.hit_of[place];
    CandidateDetail& detail = r.ranked[place];
    if (r.memo.bound[hit] >= bound) {
        detail.orthography_cost = r.memo.cost[hit];
    } else {
        detail.orthography_cost =
            detail::ORTHOGRAPHY_PENALTY +
            detail::orthography_cost(r.engine, *r.memo.rules,
                                     anchored(r.candidate_buffer, detail.word),
                                     bound - detail::ORTHOGRAPHY_PENALTY);
        r.memo.cost[hit] = detail.orthography_cost;
        r.memo.bound[hit] = bound;
    }
    settle(r, place);
}

// The priced places in the order of the best final score each could reach
// (the orthography cost is at least its penalty and the least cost per unit
// of distance times the entry's distance), best first.
std::vector<std::pair<double, std::size_t>> by_reachable_score(const Ranking& r) {
    const double per_distance = detail::least_orthography_cost_per_distance(r.engine);
    std::vector<std::pair<double, std::size_t>> reachable;
    reachable.reserve(r.priced);
    for (std::size_t place = 0; place < r.priced; ++place) {
        CandidateDetail bound = r.ranked[place];
        bound.orthography_cost = detail::ORTHOGRAPHY_PENALTY + per_distance * bound.distance;
        reachable.emplace_back(final_score(bound, r.keyboard_likelihood[place]), place);
    }
    std::sort(reachable.begin(), reachable.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    return reachable;
}

// The leading final scores so far, highest first, kept to `leading`.
struct LeadingScores {
    std::size_t leading = 0;
    std::vector<double> best;

    void note(double score) {
        best.insert(std::upper_bound(best.begin(), best.end(), score, std::greater<>()), score);
        if (best.size() > leading) {
            best.pop_back();
        }
    }

    // The final score an entry must reach to matter: that of the last
    // leading entry, or, for the decision, more than the lead below the
    // first one.
    double wanted(double decisive_lead) const {
        double score = best.size() == leading ? best.back() : -INF;
        if (!best.empty() && decisive_lead < INF) {
            score = std::max(score, best.front() - decisive_lead - SCORE_SLACK);
        }
        return score;
    }
};

// Only the leading entries are wanted: the places are priced in the order
// of the best final score they could reach, each only as exactly as it can
// matter, until none of the rest can get in.
void price_leading(Ranking& r) {
    LeadingScores scores{r.leading, {}};
    for (const std::size_t place : r.final_places) {
        scores.note(r.ranked[place].score);
    }
    for (const auto& [bound, place] : by_reachable_score(r)) {
        const double needed = scores.wanted(r.decisive_lead);
        if (bound + SCORE_SLACK < needed) {
            break;
        }
        const std::size_t settled = r.final_places.size();
        price_orthography(r, place,
                          needed > -INF
                              ? cost_to_reach(r.ranked[place], r.keyboard_likelihood[place], needed)
                              : INF);
        if (r.final_places.size() > settled) {
            scores.note(r.ranked[place].score);
        }
    }
}

void price_every_place(Ranking& r) {
    for (std::size_t place = 0; place < r.priced; ++place) {
        price_orthography(r, place, INF);
    }
}

// The final order, cut to the leading entries.
std::vector<CandidateDetail> final_cut(Ranking& r) {
    std::sort(r.final_places.begin(), r.final_places.end(), [&](std::size_t a, std::size_t b) {
        return r.ranked[a].score > r.ranked[b].score ||
               (r.ranked[a].score == r.ranked[b].score && a < b);
    });
    if (r.final_places.size() > r.leading) {
        r.final_places.resize(r.leading);
    }
    std::vector<CandidateDetail> result;
    result.reserve(r.final_places.size());
    for (const std::size_t place : r.final_places) {
        result.push_back(r.ranked[place]);
    }
    return result;
}

// The ranking of the hits found for a word, cut to the leading entries:
// keyboard pricing, the preliminary sort, the bounded orthography pricing
// and the final cut. With a finite `decisive_lead`, entries after the first
// are ranked exactly only while they are within that lead of it: others may
// be left out, or stand in for one another (what rank_within_lead promises).
std::vector<CandidateDetail> rank_hits(const Engine& engine, std::string_view word,
                                       PricedHits& hits, std::size_t leading,
                                       double decisive_lead = INF) {
    Ranking r{engine, word, hits, leading, decisive_lead, {}, {}, {}, {}, {}, 0, {}};
    // The memo outlives this ranking, and so do the rules it keeps of the
    // typed word: it keeps the word they point into as well.
    if (r.memo.typed.empty()) {
        anchored(r.memo.typed, word);
    }
    r.typed = r.memo.typed;
    price_keyboard(r);
    sort_preliminary(r);
    settle_unpriced(r);
    if (leading >= r.ranked.size()) {
        price_every_place(r);
    } else {
        price_leading(r);
    }
    return final_cut(r);
}

// A ranking of hits of their own.
std::vector<CandidateDetail> rank_hits(const Engine& engine, std::string_view word,
                                       std::vector<detail::CandidateHit> hits,
                                       std::size_t leading) {
    PricedHits priced{std::move(hits), {}, {}, {}, {}, {}};
    return rank_hits(engine, word, priced, leading);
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
        detail::ScanResult scan =
            detail::scan_leading_candidates(index, word, detail::ORTHOGRAPHY_SCORED);
        std::vector<CandidateDetail> result =
            rank_hits(engine, word, std::move(scan.hits), leading);
        if (near_left_out_cannot_matter(result, leading, scan.left.near)) {
            return result;
        }
    }
    return rank_hits(engine, word, detail::scan_candidates(index, word, detail::ORTHOGRAPHY_SCORED),
                     leading);
}

namespace {

// The hits of the decision's scan of a word the engine does not know, with
// the keyboard costs of the near candidates it priced, and what it left out.
struct DecisionScan {
    PricedHits hits;
    detail::ScanLeft left;
};

DecisionScan scan_for_decision(const Engine& engine, const CandidateIndex& index,
                               std::string_view word, double most_lead) {
    const CandidateList candidates = candidate_list(engine);
    const int operations = detail::keyboard_operation_limit(word.size());
    std::string typed_buffer;
    std::string candidate_buffer;
    const std::string_view typed = anchored(typed_buffer, word);
    // A near candidate's final score is at least its word score / 100 less
    // its keyboard cost, which the ranking then needs again.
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
    // A near candidate costs at least one step in either model: the word is
    // not known, so no candidate is the word itself.
    const double cheapest_step = detail::cheapest_keyboard_step();
    cut.near_final_drop =
        -std::log10(std::pow(10.0, -cheapest_step) +
                    std::pow(10.0, -(detail::ORTHOGRAPHY_PENALTY + cut.per_distance)));
    cut.near_preliminary_drop = std::min(detail::DISTANCE_WEIGHT, cheapest_step);
    detail::ScanResult scan =
        detail::scan_best_candidates(index, word, detail::ORTHOGRAPHY_SCORED, cut);
    std::sort(known.begin(), known.end(),
              [](const KnownCost& a, const KnownCost& b) { return a.position < b.position; });
    return {PricedHits{std::move(scan.hits), std::move(known), {}, {}, {}, {}}, scan.left};
}

// Hands the ranking to the wider lead's caller, where it asks for it.
void offer_to_wider(const detail::WiderLead* wider, const std::vector<CandidateDetail>& ranking) {
    if (wider != nullptr && !ranking.empty() && wider->wanted(ranking)) {
        *wider->result = ranking;
    }
}

constexpr std::size_t DECISION_LEADING = 2;

} // namespace

std::vector<CandidateDetail> detail::rank_within_lead(const Engine& engine,
                                                      const CandidateIndex& index,
                                                      std::string_view word, double lead,
                                                      const WiderLead* wider) {
    if (word.size() > detail::LONGEST_SEARCHED_WORD) {
        return {};
    }
    const double most_lead = std::max({detail::KEYBOARD_LEAD, detail::ORTHOGRAPHY_LEAD, lead});
    if (!is_known_word(engine, word)) {
        DecisionScan scan = scan_for_decision(engine, index, word, most_lead);
        std::vector<CandidateDetail> result =
            rank_hits(engine, word, scan.hits, DECISION_LEADING, most_lead);
        if (!near_left_out_cannot_matter(result, DECISION_LEADING, scan.left.near)) {
            // Near candidates left out below the floor could matter; the scan
            // for the leading entries would leave out the same ones. Its two
            // entries are exact, so within any lead.
            result = rank_hits(engine, word,
                               detail::scan_candidates(index, word, detail::ORTHOGRAPHY_SCORED),
                               DECISION_LEADING);
            offer_to_wider(wider, result);
            return result;
        }
        if (cut_left_out_cannot_matter(result, scan.left, lead)) {
            if (wider != nullptr && !result.empty() && wider->wanted(result)) {
                // The same hits priced for the wider lead, where what the scan
                // left out cannot matter to it either; otherwise a ranking of
                // its own.
                const double wider_most = std::max(most_lead, wider->lead);
                std::vector<CandidateDetail> priced =
                    rank_hits(engine, word, scan.hits, DECISION_LEADING, wider_most);
                *wider->result =
                    near_left_out_cannot_matter(priced, DECISION_LEADING, scan.left.near) &&
                            cut_left_out_cannot_matter(priced, scan.left, wider->lead)
                        ? std::move(priced)
                        : detail::rank_within_lead(engine, index, word, wider->lead);
            }
            return result;
        }
    }
    std::vector<CandidateDetail> result =
        detail::rank_with_index(engine, index, word, DECISION_LEADING);
    offer_to_wider(wider, result);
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
