// Scanning the length groups of the candidate index.
//
// The letter signatures bound the alignment distance from below: every letter
// the typed word holds more often than the candidate (counted up to twice)
// needs an operation of its own, and so does every letter the candidate holds
// more often; a swap changes neither count. With a the typed word's surplus
// and b the candidate's, a - b is the length difference, so the distance is at
// least a + max(0, n - L) and at least b + max(0, L - n). Most words fail this
// in a few bit operations; the rest go through the bit-parallel distances.
//
// A candidate beyond the keyboard operation limit has the preliminary score
// S / 100 - 1.5 D exactly. Once 50 hits are known, the 50th best lower bound
// of their preliminary scores is a floor that such a candidate must reach to
// be priced at all; since the groups are ordered by word score, the scan for
// far candidates stops where even the nearest far distance cannot reach it,
// and only the near ones are looked for in the rest.
#include "candidate_scan.hpp"

#include "distance_filters.hpp"
#include "search_limits.hpp"
#include "signature_filter.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <queue>

namespace pellix::detail {

namespace {

constexpr std::size_t BLOCK = 64;        // entries per signature test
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
        } else if (lower_bound > best_.top()) {
            best_.pop();
            best_.push(lower_bound);
        }
    }

    // True when a far candidate of this word score cannot reach the floor.
    bool excludes(std::uint16_t score, int distance) const {
        return places_ != EVERY_PLACE && best_.size() == places_ &&
               score / 100.0 - DISTANCE_WEIGHT * distance < best_.top();
    }

private:
    std::size_t places_;
    std::priority_queue<double, std::vector<double>, std::greater<>> best_;
};

struct Search {
    std::size_t length;
    int limit;
    int prefilter;
    int operations;
    DistancePattern pattern;
    LetterSignature typed;
    std::vector<CandidateHit> hits;
};

// Tests entries [begin, end) of a group against `most` operations at most
// (the search's limit for far candidates, the operation limit for near ones).
void scan_range(Search& search, PreliminaryFloor& floor, const CandidateLengthGroup& group,
                std::size_t n, std::size_t begin, std::size_t end, int most) {
    const int longer = n > search.length ? static_cast<int>(n - search.length) : 0;
    const int shorter = search.length > n ? static_cast<int>(search.length - n) : 0;
    if (std::max(longer, shorter) > most) {
        return;
    }
    const char* const words = group.words.data();
    // Survivors of the signature test wait here until LANES of them can be
    // measured together.
    std::size_t waiting[LANES];
    std::size_t waiting_count = 0;
    auto measure = [&](std::size_t count) {
        const char* texts[LANES];
        for (std::size_t lane = 0; lane < LANES; ++lane) {
            // Unused lanes repeat the first text.
            texts[lane] = words + waiting[lane < count ? lane : 0] * n;
        }
        int distances[LANES];
        osa_distances(search.pattern, texts, static_cast<int>(n), distances);
        for (std::size_t lane = 0; lane < count; ++lane) {
            if (distances[lane] > most ||
                bounded_levenshtein(search.pattern, std::string_view(texts[lane], n),
                                    search.prefilter) > search.prefilter) {
                continue;
            }
            const std::size_t at = waiting[lane];
            search.hits.push_back({group.positions[at], distances[lane]});
            floor.add(group.scores[at] / 100.0 - DISTANCE_WEIGHT * distances[lane]);
        }
    };
    for (std::size_t base = begin; base < end; base += BLOCK) {
        const std::size_t count = std::min(BLOCK, end - base);
        std::uint64_t passes = signature_passes(group.signatures.data() + base, count, search.typed,
                                                most - longer, most - shorter);
        while (passes != 0) {
            waiting[waiting_count++] = base + static_cast<std::size_t>(std::countr_zero(passes));
            passes &= passes - 1;
            if (waiting_count == LANES) {
                measure(LANES);
                waiting_count = 0;
            }
        }
    }
    if (waiting_count > 0) {
        measure(waiting_count);
    }
}

} // namespace

std::vector<CandidateHit> scan_candidates(const CandidateIndex& index, std::string_view word,
                                          std::size_t preliminary_places) {
    const std::size_t length = word.size();
    if (length > LONGEST_SEARCHED_WORD) {
        return {};
    }
    Search search{length,
                  distance_limit(length),
                  prefilter_limit(length),
                  keyboard_operation_limit(length),
                  make_distance_pattern(word),
                  letter_signature(word),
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
    // Only near candidates in what is left.
    for (std::size_t n = shortest; n <= longest; ++n) {
        const CandidateLengthGroup& group = index.by_length[n];
        scan_range(search, floor, group, n, scanned[n], group.scores.size(), search.operations);
    }

    std::sort(search.hits.begin(), search.hits.end(),
              [](const CandidateHit& a, const CandidateHit& b) { return a.position < b.position; });
    return std::move(search.hits);
}

} // namespace pellix::detail
