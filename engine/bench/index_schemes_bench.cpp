// Figures for the candidate index: what the search reads for a hard word
// today, and what other ways of indexing the candidates would leave it to
// read, worked out over the shipped index. The counters are averages per hard
// word, not times: what each scheme could save, before building it.
#include "../src/lib/distance_filters.hpp"
#include "../src/lib/engine_storage.hpp"
#include "../src/lib/search_limits.hpp"
#include "../src/lib/typed_word_rules.hpp"
#include "hard_words.hpp"
#include "pellix/candidate_index.hpp"
#include "pellix/engine.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using pellix::CandidateLengthGroup;
using pellix::Engine;
namespace detail = pellix::detail;

const Engine& shipped_engine() {
    static const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    return engine;
}

std::string_view entry(const CandidateLengthGroup& group, std::size_t n, std::size_t at) {
    return group.words.substr(at * n, n);
}

// Whether one of `parts` parts of the candidate stands in the typed word
// exactly, at most `shift` places from where it stands in the candidate.
bool shares_part(std::string_view candidate, std::string_view typed, std::size_t parts, int shift) {
    const std::size_t n = candidate.size();
    for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t from = p * n / parts;
        const std::size_t length = (p + 1) * n / parts - from;
        for (int s = -shift; s <= shift; ++s) {
            const long at = static_cast<long>(from) + s;
            if (at >= 0 && static_cast<std::size_t>(at) + length <= typed.size() &&
                typed.substr(static_cast<std::size_t>(at), length) ==
                    candidate.substr(from, length)) {
                return true;
            }
        }
    }
    return false;
}

// The letters (signature bits) of each entry of a group, reordered within
// runs of `run` entries so that words sharing rare letters stand together, and
// the union of each 128 entries.
std::vector<pellix::LetterSignature> clustered_unions(const CandidateLengthGroup& group,
                                                      std::size_t n, std::size_t run) {
    // Rarest first, so that the sort key puts them highest.
    constexpr std::string_view RARE_FIRST = "zqjxkvbpygfwmucldrhsnioate";
    auto key = [&](pellix::LetterSignature s) {
        std::uint32_t k = 0;
        for (const char c : RARE_FIRST) {
            k = (k << 1) | static_cast<std::uint32_t>((s >> (c - 'a')) & 1U);
        }
        return k;
    };
    std::vector<pellix::LetterSignature> letters;
    for (std::size_t at = 0; at < group.scores.size(); ++at) {
        letters.push_back(pellix::letter_signature(entry(group, n, at)) &
                          pellix::SIGNATURE_LETTERS);
    }
    for (std::size_t from = 0; from < letters.size(); from += run) {
        const auto last =
            letters.begin() + static_cast<std::ptrdiff_t>(std::min(letters.size(), from + run));
        std::sort(letters.begin() + static_cast<std::ptrdiff_t>(from), last,
                  [&](auto a, auto b) { return key(a) > key(b); });
    }
    std::vector<pellix::LetterSignature> unions;
    for (std::size_t from = 0; from < letters.size(); from += 2 * pellix::SIGNATURE_BLOCK) {
        pellix::LetterSignature all = 0;
        for (std::size_t at = from;
             at < std::min(letters.size(), from + 2 * pellix::SIGNATURE_BLOCK); ++at) {
            all |= letters[at];
        }
        unions.push_back(all);
    }
    return unions;
}

// What the schemes would see, summed over the words.
struct SchemeCounts {
    double window = 0;
    double signature_pass = 0;
    double within_limit = 0;
    double five_parts = 0;
    double pairs = 0;
    double pairs_skipped = 0;
    double near_window = 0;
    double near_three_parts = 0;
    double near_hits = 0;
    std::array<double, 4> far_wanted{};
};

using GroupUnions =
    std::array<std::vector<pellix::LetterSignature>, pellix::LONGEST_INDEXED_CANDIDATE + 1>;

// One typed word against one length group: the window, the signature and
// part tests, and the near candidates; the best near candidate's lower bound
// of the final score goes into `best_near`.
void count_group(const Engine& engine, const CandidateLengthGroup& group, std::size_t n,
                 const std::vector<pellix::LetterSignature>& unions, std::string_view word,
                 SchemeCounts& counts, double& best_near) {
    const std::size_t length = word.size();
    const int limit = detail::distance_limit(length);
    const int operations = detail::keyboard_operation_limit(length);
    const detail::DistancePattern pattern = detail::make_distance_pattern(word);
    const pellix::LetterSignature typed =
        pellix::letter_signature(word) & pellix::SIGNATURE_LETTERS;
    std::string anchored_word;
    std::string anchored_candidate;
    pellix::anchored(anchored_word, word);
    const int longer = n > length ? static_cast<int>(n - length) : 0;
    const int shorter = length > n ? static_cast<int>(length - n) : 0;
    counts.window += static_cast<double>(group.scores.size());
    for (const pellix::LetterSignature all : unions) {
        counts.pairs += 1;
        counts.pairs_skipped += std::popcount(typed & ~all) > limit - longer ? 1 : 0;
    }
    for (std::size_t at = 0; at < group.scores.size(); ++at) {
        const std::string_view candidate = entry(group, n, at);
        const pellix::LetterSignature letters =
            pellix::letter_signature(candidate) & pellix::SIGNATURE_LETTERS;
        if (std::popcount(typed & ~letters) <= limit - longer &&
            std::popcount(letters & ~typed) <= limit - shorter) {
            counts.signature_pass += 1;
            counts.within_limit +=
                detail::bounded_osa_distance(pattern, candidate, limit) <= limit ? 1 : 0;
            counts.five_parts += shares_part(candidate, word, limit + 1, limit) ? 1 : 0;
        }
        if (std::max(longer, shorter) > operations) {
            continue;
        }
        counts.near_window += 1;
        if (!shares_part(candidate, word, operations + 1, operations)) {
            continue;
        }
        counts.near_three_parts += 1;
        if (detail::bounded_osa_distance(pattern, candidate, operations) <= operations) {
            counts.near_hits += 1;
            const double cost = pellix::typing_cost(engine, anchored_word,
                                                    pellix::anchored(anchored_candidate, candidate),
                                                    pellix::CostModel::Keyboard, operations);
            best_near = std::max(best_near, group.scores[at] / 100.0 - cost);
        }
    }
}

// The far scan with every near candidate known from its start: an entry is
// wanted at the largest distance its score could still come within the lead
// at, for each least cost per unit of distance.
void count_far_wanted(const Engine& engine, const pellix::CandidateIndex& index, std::size_t length,
                      double best_near, SchemeCounts& counts) {
    const double per_distances[] = {detail::least_orthography_cost_per_distance(engine), 1.0, 1.5,
                                    2.0};
    const double lead = std::max(detail::KEYBOARD_LEAD, detail::ORTHOGRAPHY_LEAD);
    const int limit = detail::distance_limit(length);
    const int operations = detail::keyboard_operation_limit(length);
    for (std::size_t d = 0; d < counts.far_wanted.size(); ++d) {
        for (std::size_t n = length - detail::LARGEST_LENGTH_DIFFERENCE;
             n <= length + detail::LARGEST_LENGTH_DIFFERENCE; ++n) {
            const CandidateLengthGroup& group = index.by_length[n];
            const int difference = static_cast<int>(n > length ? n - length : length - n);
            for (const std::uint16_t score : group.scores) {
                int reach = limit;
                while (reach > operations &&
                       score / 100.0 - detail::ORTHOGRAPHY_PENALTY - per_distances[d] * reach <
                           best_near - lead) {
                    --reach;
                }
                counts.far_wanted[d] += reach > operations && difference <= reach ? 1 : 0;
            }
        }
    }
}

void BM_IndexSchemesHardWords(benchmark::State& state) {
    const Engine& engine = shipped_engine();
    const pellix::CandidateIndex& index = detail::engine_storage(engine).candidate_index;
    const std::vector<std::string>& words = pellix::bench::hard_misspellings();
    GroupUnions unions;
    for (std::size_t n = 0; n <= pellix::LONGEST_INDEXED_CANDIDATE; ++n) {
        unions[n] = clustered_unions(index.by_length[n], n, 1024);
    }
    SchemeCounts counts;
    for (auto _ : state) {
        for (const std::string& word : words) {
            const std::size_t length = word.size();
            double best_near = -std::numeric_limits<double>::infinity();
            for (std::size_t n = length - detail::LARGEST_LENGTH_DIFFERENCE;
                 n <= length + detail::LARGEST_LENGTH_DIFFERENCE; ++n) {
                count_group(engine, index.by_length[n], n, unions[n], word, counts, best_near);
            }
            count_far_wanted(engine, index, length, best_near, counts);
        }
    }
    const double per_word = static_cast<double>(words.size() * state.iterations());
    state.counters["window"] = counts.window / per_word;
    state.counters["signature_pass"] = counts.signature_pass / per_word;
    state.counters["within_limit"] = counts.within_limit / per_word;
    state.counters["five_parts_of_those"] = counts.five_parts / per_word;
    state.counters["pairs"] = counts.pairs / per_word;
    state.counters["pairs_skipped_by_union"] = counts.pairs_skipped / per_word;
    state.counters["near_window"] = counts.near_window / per_word;
    state.counters["near_three_parts"] = counts.near_three_parts / per_word;
    state.counters["near_hits"] = counts.near_hits / per_word;
    state.counters["far_wanted_least"] = counts.far_wanted[0] / per_word;
    state.counters["far_wanted_1.0"] = counts.far_wanted[1] / per_word;
    state.counters["far_wanted_1.5"] = counts.far_wanted[2] / per_word;
    state.counters["far_wanted_2.0"] = counts.far_wanted[3] / per_word;
}
BENCHMARK(BM_IndexSchemesHardWords)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
