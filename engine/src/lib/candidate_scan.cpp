// Scanning the length groups of the candidate index.
//
// The letter signatures bound the alignment distance from below: every letter
// the typed word holds more often than the candidate (counted up to twice)
// needs an operation of its own, and so does every letter the candidate holds
// more often; a swap changes neither count. With a the typed word's surplus
// and b the candidate's, a - b is the length difference, so the distance is at
// least a + max(0, n - L) and at least b + max(0, L - n). Most words fail this,
// tested 64 at a time on bit-sliced signatures; the rest go through the
// bit-parallel distances.
//
// A candidate beyond the keyboard operation limit has the preliminary score
// S / 100 - 1.5 D exactly. Once 50 hits are known, the 50th best lower bound
// of their preliminary scores is a floor that such a candidate must reach to
// be priced at all (below it, at least 50 others come first, and unpriced it
// has no finite final score); since the groups are ordered by word score, the
// scan for far candidates stops where even the nearest far distance cannot
// reach it, and only the near ones are looked for in the rest. Before that,
// the floor already lowers the distance far candidates of a given score are
// looked for at, which makes the signature test stricter.
//
// For the decision alone, a candidate matters only while it could score
// within the largest lead of the best one. A near candidate scores at least
// S / 100 less its keyboard cost; a far one at most S / 100 less the
// orthography penalty and the least orthography cost per unit of distance
// times its distance, a near one at most S / 100 less one step of either
// model. So the best near candidate found bounds the distance far candidates
// of each score are looked for at, and the scores any are looked for at; the
// caller then checks against the ranking that nothing left out could have
// changed it.
#include "candidate_scan.hpp"

#include "distance_filters.hpp"
#include "search_limits.hpp"
#include "signature_filter.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <iterator>
#include <queue>

namespace pellix::detail {

namespace {

constexpr std::uint16_t SCORE_BAND = 40; // word-score range scanned between floor updates
constexpr std::size_t PAIR_ENTRIES = PAIR * SIGNATURE_BLOCK; // entries tested together

// The lowest preliminary score among the best `places` lower bounds seen.
class PreliminaryFloor {
public:
    explicit PreliminaryFloor(std::size_t places) : places_(places) {}

    void add(double lower_bound) {
        if (places_ == EVERY_PLACE || places_ == 0) {
            return;
        }
        if (best_.size() < places_) {
            best_.push(lower_bound);
            ++changes_;
        } else if (lower_bound > best_.top()) {
            best_.pop();
            best_.push(lower_bound);
            ++changes_;
        }
    }

    // Counts the changes, so that a caller can tell when what it worked out
    // from the floor still holds.
    std::uint64_t changes() const { return changes_; }

    // True when a far candidate of this word score cannot reach the floor.
    bool excludes(std::uint16_t score, int distance) const {
        return places_ != EVERY_PLACE && best_.size() == places_ &&
               score / 100.0 - DISTANCE_WEIGHT * distance < best_.top();
    }

    // The largest distance up to `most` at which a candidate of this word
    // score is still wanted: any one within `near`, a far one only while it
    // can reach the floor.
    int farthest(std::uint16_t score, int most, int near) const {
        int distance = most;
        while (distance > near && excludes(score, distance)) {
            --distance;
        }
        return distance;
    }

private:
    std::size_t places_;
    std::uint64_t changes_ = 0;
    std::priority_queue<double, std::vector<double>, std::greater<>> best_;
};

// The candidates a scan for the best candidate still wants: those that could
// score within the cut's lead of the best near candidate found.
class WithinLead {
public:
    explicit WithinLead(const DecisionCut* cut) : cut_(cut) {}

    bool cuts() const { return cut_ != nullptr; }

    void add_near(std::uint32_t position, int distance) {
        const double score = cut_->near_score(position, distance);
        if (score > best_near_) {
            best_near_ = score;
            ++changes_;
        }
    }

    std::uint64_t changes() const { return changes_; }

    // True when no candidate of this word score at this distance can score
    // within the lead.
    bool excludes(int score, int distance) const {
        return cut_ != nullptr &&
               score / 100.0 - ORTHOGRAPHY_PENALTY - cut_->per_distance * distance <
                   best_near_ - cut_->lead;
    }

    // True when no near candidate of this word score can score within the
    // lead.
    bool excludes_near(int score) const {
        return cut_ != nullptr && score / 100.0 - cut_->near_final_drop < best_near_ - cut_->lead;
    }

    // Notes a far candidate left out: of at most this score, at this
    // distance or more.
    void leave(ScanLeft& left, int score, int distance) const {
        note(left, score / 100.0 - ORTHOGRAPHY_PENALTY - cut_->per_distance * distance,
             score / 100.0 - DISTANCE_WEIGHT * distance);
    }

    // Notes near candidates left out, of at most this score.
    void leave_near(ScanLeft& left, int score) const {
        note(left, score / 100.0 - cut_->near_final_drop,
             score / 100.0 - cut_->near_preliminary_drop);
    }

private:
    static void note(ScanLeft& left, double final, double preliminary) {
        left.cut_final = std::max(left.cut_final, final);
        left.cut_preliminary = std::max(left.cut_preliminary, preliminary);
    }

    const DecisionCut* cut_;
    double best_near_ = -std::numeric_limits<double>::infinity();
    std::uint64_t changes_ = 0;
};

// PreliminaryFloor::farthest for one `most` and `near`, less what WithinLead
// excludes, worked out again only when the score, the floor or the best near
// candidate has changed: runs of equal scores are long.
class ReachCache {
public:
    ReachCache(const PreliminaryFloor& floor, const WithinLead& wanted, int most, int near)
        : floor_(floor), wanted_(wanted), most_(most), near_(near) {}

    int operator()(std::uint16_t score) {
        if (score != score_ || floor_.changes() != changes_ ||
            wanted_.changes() != wanted_changes_) {
            score_ = score;
            changes_ = floor_.changes();
            wanted_changes_ = wanted_.changes();
            const int farthest = floor_.farthest(score, most_, near_);
            reach_ = farthest;
            while (reach_ > near_ && wanted_.excludes(score, reach_)) {
                --reach_;
            }
            cut_ = reach_ < farthest;
        }
        return reach_;
    }

    // Whether the last reach was cut by WithinLead, not by the floor alone.
    bool cut() const { return cut_; }

private:
    const PreliminaryFloor& floor_;
    const WithinLead& wanted_;
    int most_;
    int near_;
    int score_ = -1;
    std::uint64_t changes_ = 0;
    std::uint64_t wanted_changes_ = 0;
    int reach_ = 0;
    bool cut_ = false;
};

struct Search {
    std::size_t length;
    int limit;
    int prefilter;
    int operations;
    DistancePattern pattern;
    TypedSignature typed;
    std::vector<CandidateHit> hits;
    WithinLead wanted;
    ScanLeft left;
};

// The alignment distances of up to WIDEST_LANES texts of length `n` at
// once, in the widest lanes the typed word and the processor allow; unused
// lanes repeat the first text.
void lane_distances(const DistancePattern& pattern, std::size_t lanes,
                    const char* const (&texts)[WIDEST_LANES], std::size_t n,
                    int (&distances)[WIDEST_LANES]) {
    if (lanes == WIDEST_LANES) {
        osa_distances_widest(pattern, texts, static_cast<int>(n), distances);
    } else if (lanes == WIDE_LANES) {
        const char* wide_texts[WIDE_LANES];
        std::copy(texts, texts + WIDE_LANES, wide_texts);
        int wide_distances[WIDE_LANES];
        osa_distances_wide(pattern, wide_texts, static_cast<int>(n), wide_distances);
        std::copy(std::begin(wide_distances), std::end(wide_distances), distances);
    } else {
        const char* const narrow[LANES] = {texts[0], texts[1], texts[2], texts[3]};
        int narrow_distances[LANES];
        osa_distances(pattern, narrow, static_cast<int>(n), narrow_distances);
        std::copy(std::begin(narrow_distances), std::end(narrow_distances), distances);
    }
}

// One range of a group being scanned: survivors of the signature test wait
// in `waiting` until a batch of them can be measured together (eight in
// narrow lanes where the typed word allows, sixteen where the processor has
// the wider registers too).
struct RangeScan {
    Search& search;
    PreliminaryFloor& floor;
    const CandidateLengthGroup& group;
    std::size_t n = 0; // the group's word length
    int most = 0;
    std::size_t batch = LANES;
    ReachCache lane_reach;
    std::size_t waiting[WIDEST_LANES] = {};
    std::size_t waiting_count = 0;
};

// Measures the first `count` waiting entries and keeps those within reach
// and within the Levenshtein prefilter as hits.
void measure_waiting(RangeScan& scan, std::size_t count) {
    Search& search = scan.search;
    const CandidateLengthGroup& group = scan.group;
    const char* texts[WIDEST_LANES];
    for (std::size_t lane = 0; lane < WIDEST_LANES; ++lane) {
        texts[lane] = group.words.data() + scan.waiting[lane < count ? lane : 0] * scan.n;
    }
    int distances[WIDEST_LANES];
    lane_distances(search.pattern, scan.batch, texts, scan.n, distances);
    for (std::size_t lane = 0; lane < count; ++lane) {
        const std::size_t at = scan.waiting[lane];
        // Most fail the plain limit; only the rest need their reach.
        if (distances[lane] > scan.most) {
            continue;
        }
        if (const int reach = scan.lane_reach(group.scores[at]); distances[lane] > reach) {
            if (scan.lane_reach.cut()) {
                search.wanted.leave(search.left, group.scores[at], reach + 1);
            }
            continue;
        }
        if (bounded_levenshtein(search.pattern, std::string_view(texts[lane], scan.n),
                                search.prefilter) > search.prefilter) {
            continue;
        }
        search.hits.push_back({group.positions[at], distances[lane]});
        scan.floor.add(group.scores[at] / 100.0 - DISTANCE_WEIGHT * distances[lane]);
        if (search.wanted.cuts() && distances[lane] <= search.operations) {
            search.wanted.add_near(group.positions[at], distances[lane]);
        }
    }
}

// The entries from `base` whose bits are set in `passes` wait; each full
// batch is measured.
void wait_for(RangeScan& scan, std::uint64_t passes, std::size_t base) {
    while (passes != 0) {
        scan.waiting[scan.waiting_count++] =
            base + static_cast<std::size_t>(std::countr_zero(passes));
        passes &= passes - 1;
        if (scan.waiting_count == scan.batch) {
            measure_waiting(scan, scan.batch);
            scan.waiting_count = 0;
        }
    }
}

// Tests entries [begin, end) of a group against `most` operations at most
// (the search's limit for far candidates, the operation limit for near ones).
// Far candidates are looked for only as far as they can still reach the
// floor, which rises as hits come in: each block of entries is tested
// against the distance its best score allows, each measured entry against
// its own.
void scan_range(Search& search, PreliminaryFloor& floor, const CandidateLengthGroup& group,
                std::size_t n, std::size_t begin, std::size_t end, int most) {
    const int longer = n > search.length ? static_cast<int>(n - search.length) : 0;
    const int shorter = search.length > n ? static_cast<int>(search.length - n) : 0;
    if (begin >= end || std::max(longer, shorter) > most) {
        return;
    }
    const bool wide = search.pattern.length <= LONGEST_WIDE_PATTERN;
    const bool widest = wide && widest_lanes_pay();
    RangeScan scan{search,
                   floor,
                   group,
                   n,
                   most,
                   widest ? WIDEST_LANES
                   : wide ? WIDE_LANES
                          : LANES,
                   ReachCache(floor, search.wanted, most, search.operations)};
    ReachCache block_reach(floor, search.wanted, most, search.operations);
    // Two blocks at a time, tested against the reach of the first one's
    // best score (the second one's entries score no higher).
    for (std::size_t block = begin / SIGNATURE_BLOCK; block * SIGNATURE_BLOCK < end;
         block += PAIR) {
        const std::size_t base = block * SIGNATURE_BLOCK;
        const std::size_t first = std::max(base, begin);
        const int reach = block_reach(group.scores[first]);
        if (block_reach.cut()) {
            search.wanted.leave(search.left, group.scores[first], reach + 1);
        }
        if (std::max(longer, shorter) > reach) {
            continue;
        }
        const bool second = base + SIGNATURE_BLOCK < end;
        const SignatureBlock* const blocks[PAIR] = {
            &group.signature_blocks[block], &group.signature_blocks[second ? block + 1 : block]};
        std::uint64_t passes[PAIR];
        signature_passes(blocks, search.typed, reach - longer, reach - shorter, passes);
        for (std::size_t j = 0; j < (second ? PAIR : 1); ++j) {
            // Only the entries of [begin, end).
            const std::size_t start = base + j * SIGNATURE_BLOCK;
            if (start < begin) {
                passes[j] &= ~std::uint64_t{0} << (begin - start);
            }
            if (end - start < SIGNATURE_BLOCK) {
                passes[j] &= (std::uint64_t{1} << (end - start)) - 1;
            }
            wait_for(scan, passes[j], start);
        }
    }
    if (scan.waiting_count > 0) {
        measure_waiting(scan, scan.waiting_count);
    }
}

} // namespace

namespace {

// One scan of the length groups within reach of the word: the search, its
// floor, and how far each group has been scanned.
struct GroupScan {
    const CandidateIndex& index;
    Search search;
    PreliminaryFloor floor;
    std::size_t shortest = 0;
    std::size_t longest = 0;
    std::array<std::size_t, LONGEST_INDEXED_CANDIDATE + 1> scanned{};
};

GroupScan start_scan(const CandidateIndex& index, std::string_view word,
                     std::size_t preliminary_places, const DecisionCut* cut) {
    const std::size_t length = word.size();
    return GroupScan{index,
                     Search{length,
                            distance_limit(length),
                            prefilter_limit(length),
                            keyboard_operation_limit(length),
                            make_distance_pattern(word),
                            typed_signature(letter_signature(word)),
                            {},
                            WithinLead(cut),
                            {}},
                     PreliminaryFloor(preliminary_places),
                     length > LARGEST_LENGTH_DIFFERENCE ? length - LARGEST_LENGTH_DIFFERENCE : 0,
                     std::min(length + LARGEST_LENGTH_DIFFERENCE, LONGEST_INDEXED_CANDIDATE),
                     {}};
}

// The highest word score not yet scanned, or -1 when all are.
int highest_unscanned(const GroupScan& scan) {
    int top = -1;
    for (std::size_t n = scan.shortest; n <= scan.longest; ++n) {
        const CandidateLengthGroup& group = scan.index.by_length[n];
        if (scan.scanned[n] < group.scores.size()) {
            top = std::max<int>(top, group.scores[scan.scanned[n]]);
        }
    }
    return top;
}

// Every group's entries down to `band_floor` against `most` operations.
void scan_band(GroupScan& scan, int band_floor, int most) {
    for (std::size_t n = scan.shortest; n <= scan.longest; ++n) {
        const CandidateLengthGroup& group = scan.index.by_length[n];
        std::size_t& scanned = scan.scanned[n];
        // Scores fall along the group: the band ends at the first lower one.
        const auto band_end = std::partition_point(
            group.scores.begin() + static_cast<std::ptrdiff_t>(scanned), group.scores.end(),
            [&](std::uint16_t score) { return score >= band_floor; });
        // Up to the end of a pair of signature blocks: the entries of lower
        // scores in it are looked for a little early (with the same bounds,
        // which only ever cut more later), rather than the pair's signatures
        // tested once more for the next band.
        const std::size_t band_entries = static_cast<std::size_t>(band_end - group.scores.begin());
        const std::size_t end =
            band_entries == scanned
                ? band_entries
                : std::min(group.scores.size(),
                           (band_entries + PAIR_ENTRIES - 1) / PAIR_ENTRIES * PAIR_ENTRIES);
        scan_range(scan.search, scan.floor, group, n, scanned, end, most);
        scanned = end;
    }
}

// Far and near candidates, a band of word scores at a time, best first.
void scan_far_and_near(GroupScan& scan) {
    Search& search = scan.search;
    for (;;) {
        const int top = highest_unscanned(scan);
        if (top < 0 ||
            scan.floor.excludes(static_cast<std::uint16_t>(top), search.operations + 1)) {
            return;
        }
        if (search.wanted.excludes(top, search.operations + 1)) {
            search.wanted.leave(search.left, top, search.operations + 1);
            return;
        }
        scan_band(scan, std::max(0, top - SCORE_BAND + 1), search.limit);
    }
}

// Only near candidates in what is left: all of them, or, cut short, by
// bands of scores while they could still reach the preliminary places.
void scan_near(GroupScan& scan, bool cut_short) {
    Search& search = scan.search;
    for (;;) {
        const int top = highest_unscanned(scan);
        if (top < 0) {
            return;
        }
        if (cut_short && scan.floor.excludes(static_cast<std::uint16_t>(top), 1)) {
            search.left.near = top;
            return;
        }
        if (search.wanted.excludes_near(top)) {
            search.wanted.leave_near(search.left, top);
            return;
        }
        scan_band(scan, cut_short ? std::max(0, top - SCORE_BAND + 1) : 0, search.operations);
    }
}

// Which near candidates a scan looks for: all of them, or those that can
// still reach the preliminary places.
enum class ScanMode : std::uint8_t { Every, Leading };

// Far candidates cut too when there is a cut.
ScanResult scan(const CandidateIndex& index, std::string_view word, std::size_t preliminary_places,
                ScanMode mode, const DecisionCut* cut) {
    if (word.size() > LONGEST_SEARCHED_WORD) {
        return {};
    }
    GroupScan group_scan = start_scan(index, word, preliminary_places, cut);
    scan_far_and_near(group_scan);
    scan_near(group_scan, mode == ScanMode::Leading);
    Search& search = group_scan.search;
    std::sort(search.hits.begin(), search.hits.end(),
              [](const CandidateHit& a, const CandidateHit& b) { return a.position < b.position; });
    return {std::move(search.hits), search.left};
}

} // namespace

std::vector<CandidateHit> scan_candidates(const CandidateIndex& index, std::string_view word,
                                          std::size_t preliminary_places) {
    return scan(index, word, preliminary_places, ScanMode::Every, nullptr).hits;
}

ScanResult scan_leading_candidates(const CandidateIndex& index, std::string_view word,
                                   std::size_t preliminary_places) {
    return scan(index, word, preliminary_places, ScanMode::Leading, nullptr);
}

ScanResult scan_best_candidates(const CandidateIndex& index, std::string_view word,
                                std::size_t preliminary_places, const DecisionCut& cut) {
    return scan(index, word, preliminary_places, ScanMode::Leading, &cut);
}

} // namespace pellix::detail
