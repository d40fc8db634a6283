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

// PreliminaryFloor::farthest for one `most` and `near`, worked out again only
// when the score or the floor has changed: runs of equal scores are long.
class ReachCache {
public:
    ReachCache(const PreliminaryFloor& floor, int most, int near)
        : floor_(floor), most_(most), near_(near) {}

    int operator()(std::uint16_t score) {
        if (score != score_ || floor_.changes() != changes_) {
            score_ = score;
            changes_ = floor_.changes();
            reach_ = floor_.farthest(score, most_, near_);
        }
        return reach_;
    }

private:
    const PreliminaryFloor& floor_;
    int most_;
    int near_;
    int score_ = -1;
    std::uint64_t changes_ = 0;
    int reach_ = 0;
};

struct Search {
    std::size_t length;
    int limit;
    int prefilter;
    int operations;
    DistancePattern pattern;
    TypedSignature typed;
    std::vector<CandidateHit> hits;
};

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
    const char* const words = group.words.data();
    // Survivors of the signature test wait here until a batch of them can be
    // measured together: eight in narrow lanes where the typed word allows.
    const bool wide = search.pattern.length <= LONGEST_WIDE_PATTERN;
    const std::size_t batch = wide ? WIDE_LANES : LANES;
    std::size_t waiting[WIDE_LANES];
    std::size_t waiting_count = 0;
    ReachCache block_reach(floor, most, search.operations);
    ReachCache lane_reach(floor, most, search.operations);
    auto measure = [&](std::size_t count) {
        const char* texts[WIDE_LANES];
        for (std::size_t lane = 0; lane < WIDE_LANES; ++lane) {
            // Unused lanes repeat the first text.
            texts[lane] = words + waiting[lane < count ? lane : 0] * n;
        }
        int distances[WIDE_LANES];
        if (wide) {
            osa_distances_wide(search.pattern, texts, static_cast<int>(n), distances);
        } else {
            const char* const narrow[LANES] = {texts[0], texts[1], texts[2], texts[3]};
            int narrow_distances[LANES];
            osa_distances(search.pattern, narrow, static_cast<int>(n), narrow_distances);
            std::copy(std::begin(narrow_distances), std::end(narrow_distances), distances);
        }
        for (std::size_t lane = 0; lane < count; ++lane) {
            const std::size_t at = waiting[lane];
            // Most fail the plain limit; only the rest need their reach.
            if (distances[lane] > most || distances[lane] > lane_reach(group.scores[at]) ||
                bounded_levenshtein(search.pattern, std::string_view(texts[lane], n),
                                    search.prefilter) > search.prefilter) {
                continue;
            }
            search.hits.push_back({group.positions[at], distances[lane]});
            floor.add(group.scores[at] / 100.0 - DISTANCE_WEIGHT * distances[lane]);
        }
    };
    auto wait_for = [&](std::uint64_t passes, std::size_t base) {
        while (passes != 0) {
            waiting[waiting_count++] = base + static_cast<std::size_t>(std::countr_zero(passes));
            passes &= passes - 1;
            if (waiting_count == batch) {
                measure(batch);
                waiting_count = 0;
            }
        }
    };
    // Two blocks at a time, tested against the reach of the first one's
    // best score (the second one's entries score no higher).
    for (std::size_t block = begin / SIGNATURE_BLOCK; block * SIGNATURE_BLOCK < end;
         block += PAIR) {
        const std::size_t base = block * SIGNATURE_BLOCK;
        const std::size_t first = std::max(base, begin);
        const int reach = block_reach(group.scores[first]);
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
            wait_for(passes[j], start);
        }
    }
    if (waiting_count > 0) {
        measure(waiting_count);
    }
}

} // namespace

namespace {

std::vector<CandidateHit> scan(const CandidateIndex& index, std::string_view word,
                               std::size_t preliminary_places, bool cut_near, int& highest_left) {
    highest_left = NOTHING_LEFT;
    const std::size_t length = word.size();
    if (length > LONGEST_SEARCHED_WORD) {
        return {};
    }
    Search search{length,
                  distance_limit(length),
                  prefilter_limit(length),
                  keyboard_operation_limit(length),
                  make_distance_pattern(word),
                  typed_signature(letter_signature(word)),
                  {}};
    PreliminaryFloor floor(preliminary_places);

    const std::size_t shortest =
        length > LARGEST_LENGTH_DIFFERENCE ? length - LARGEST_LENGTH_DIFFERENCE : 0;
    const std::size_t longest =
        std::min(length + LARGEST_LENGTH_DIFFERENCE, LONGEST_INDEXED_CANDIDATE);
    // How far each group has been scanned for far candidates.
    std::array<std::size_t, LONGEST_INDEXED_CANDIDATE + 1> scanned{};

    // Far and near candidates, a band of word scores at a time, best first.
    for (;;) {
        int top = -1;
        for (std::size_t n = shortest; n <= longest; ++n) {
            const CandidateLengthGroup& group = index.by_length[n];
            if (scanned[n] < group.scores.size()) {
                top = std::max<int>(top, group.scores[scanned[n]]);
            }
        }
        if (top < 0 || floor.excludes(static_cast<std::uint16_t>(top), search.operations + 1)) {
            break;
        }
        const int band_floor = std::max(0, top - SCORE_BAND + 1);
        for (std::size_t n = shortest; n <= longest; ++n) {
            const CandidateLengthGroup& group = index.by_length[n];
            // Scores fall along the group: the band ends at the first lower one.
            const auto band_end = std::partition_point(
                group.scores.begin() + static_cast<std::ptrdiff_t>(scanned[n]), group.scores.end(),
                [&](std::uint16_t score) { return score >= band_floor; });
            const auto end = static_cast<std::size_t>(band_end - group.scores.begin());
            scan_range(search, floor, group, n, scanned[n], end, search.limit);
            scanned[n] = end;
        }
    }
    // Only near candidates in what is left: all of them, or, cut short, by
    // bands of scores while they could still reach the preliminary places.
    for (;;) {
        int top = -1;
        for (std::size_t n = shortest; n <= longest; ++n) {
            const CandidateLengthGroup& group = index.by_length[n];
            if (scanned[n] < group.scores.size()) {
                top = std::max<int>(top, group.scores[scanned[n]]);
            }
        }
        if (top < 0) {
            break;
        }
        if (cut_near && floor.excludes(static_cast<std::uint16_t>(top), 1)) {
            highest_left = top;
            break;
        }
        const int band_floor = cut_near ? std::max(0, top - SCORE_BAND + 1) : 0;
        for (std::size_t n = shortest; n <= longest; ++n) {
            const CandidateLengthGroup& group = index.by_length[n];
            const auto band_end = std::partition_point(
                group.scores.begin() + static_cast<std::ptrdiff_t>(scanned[n]), group.scores.end(),
                [&](std::uint16_t score) { return score >= band_floor; });
            const auto end = static_cast<std::size_t>(band_end - group.scores.begin());
            scan_range(search, floor, group, n, scanned[n], end, search.operations);
            scanned[n] = end;
        }
    }

    std::sort(search.hits.begin(), search.hits.end(),
              [](const CandidateHit& a, const CandidateHit& b) { return a.position < b.position; });
    return std::move(search.hits);
}

} // namespace

std::vector<CandidateHit> scan_candidates(const CandidateIndex& index, std::string_view word,
                                          std::size_t preliminary_places) {
    int highest_left = NOTHING_LEFT;
    return scan(index, word, preliminary_places, false, highest_left);
}

std::vector<CandidateHit> scan_leading_candidates(const CandidateIndex& index,
                                                  std::string_view word,
                                                  std::size_t preliminary_places,
                                                  int& highest_left) {
    return scan(index, word, preliminary_places, true, highest_left);
}

} // namespace pellix::detail
