// The weighted typing-error cost: the cheapest way to turn the candidate into
// the typed word with weighted omissions, extra letters, substitutions, swaps
// and (for the orthography model) the multi-letter rules of the edit-cost table.
//
// C(l, d, t) is the cheapest alignment of the first d candidate bytes with the
// first t typed bytes. The keyboard model keeps one layer per number of
// operations used; a layer reads only itself (free matches) and the layer below,
// so two rolling layers suffice, and since every operation changes d - t by at
// most one, layer l is only filled on the band |d - t| <= l. The orthography
// model has a single layer with unlimited operations. Its table rules are
// found either from the candidate's fragments (typing_cost) or, for the
// ranking, which prices many candidates against one typed word, from the
// rules found once for that word (typed_word_rules.hpp).
#include "engine_storage.hpp"
#include "key_geometry.hpp"
#include "pellix/engine.hpp"
#include "typed_word_rules.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

struct CostParameters {
    double omit_doubled;
    double omit;
    double extra_doubled;
    double extra_neighbour;
    double extra;
    double substitute_neighbour;
    double substitute_vowel;
    double substitute;
    double swap;
};

constexpr CostParameters KEYBOARD_COSTS{1.7, 2.3, 1.7, 2.0, 3.0, 1.7, 2.0, 3.3, 1.52};
constexpr CostParameters ORTHOGRAPHY_COSTS{2.0, 3.5, 2.0, 3.5, 3.5, 2.25, 3.5, 3.5, 3.0};

// The least cost of one single-byte step (a swap, one unit of alignment
// distance too, included) of a model.
constexpr double cheapest_step(const CostParameters& c) {
    return std::min({c.omit_doubled, c.omit, c.extra_doubled, c.extra_neighbour, c.extra,
                     c.substitute_neighbour, c.substitute_vowel, c.substitute, c.swap});
}

// Anchored words of up to 32 letters fit the stack buffer: (34 + 1) squared
// entries a layer, two layers, and the per-byte costs.
constexpr std::size_t SMALL_SIDE = 35;
constexpr std::size_t SMALL_ENTRIES = 2 * SMALL_SIDE * SMALL_SIDE + 4 * SMALL_SIDE;

// Whether y[end - to.size() + 1 .. end - 1] equals `to` less its last byte
// (which the caller has matched already at y[end]); fragments are short.
bool ends_with_at(std::string_view y, std::size_t end, std::string_view to) {
    for (std::size_t i = 1; i < to.size(); ++i) {
        if (y[end - i] != to[to.size() - 1 - i]) {
            return false;
        }
    }
    return true;
}

bool is_vowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Per-call scratch storage: on the stack for normal words, on the heap above.
// The caller initialises what it reads.
template <class T, std::size_t SMALL> class Scratch {
public:
    explicit Scratch(std::size_t entries) {
        if (entries <= SMALL) {
            data_ = small_.data();
        } else {
            large_.resize(entries);
            data_ = large_.data();
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    T* data() { return data_; }

private:
    std::array<T, SMALL> small_;
    std::vector<T> large_;
    T* data_ = nullptr;
};

using CostScratch = Scratch<double, SMALL_ENTRIES>;

// The two words and the costs of the steps that depend on one word only:
// omission[d] for leaving out c[d - 1], extra[t] for the extra typed y[t - 1].
struct Alignment {
    std::string_view c; // candidate, n bytes
    std::string_view y; // typed, m bytes
    std::size_t n;
    std::size_t m;
    const detail::NeighbourMatrix& neighbours;
    const CostParameters& costs;
    double* omission; // n + 1 entries, [0] unused
    double* extra;    // m + 1 entries, [0] unused

    void fill_single_byte_costs() const {
        for (std::size_t d = 1; d <= n; ++d) {
            const char letter = c[d - 1];
            const bool doubled = (d >= 2 && c[d - 2] == letter) || (d < n && c[d] == letter);
            omission[d] = doubled ? costs.omit_doubled : costs.omit;
        }
        for (std::size_t t = 1; t <= m; ++t) {
            const char letter = y[t - 1];
            const bool has_before = t >= 2;
            const bool has_after = t < m;
            if ((has_before && y[t - 2] == letter) || (has_after && y[t] == letter)) {
                extra[t] = costs.extra_doubled;
            } else if ((has_before && neighbours(y[t - 2], letter)) ||
                       (has_after && neighbours(y[t], letter))) {
                extra[t] = costs.extra_neighbour;
            } else {
                extra[t] = costs.extra;
            }
        }
    }

    // Cost of typing `typed` for a different `correct` byte.
    double substitution(char correct, char typed) const {
        if (neighbours(correct, typed)) {
            return costs.substitute_neighbour;
        }
        if (is_vowel(correct) && is_vowel(typed)) {
            return costs.substitute_vowel;
        }
        return costs.substitute;
    }

    bool swapped(std::size_t d, std::size_t t) const {
        return d >= 2 && t >= 2 && c[d - 1] == y[t - 2] && c[d - 2] == y[t - 1] &&
               c[d - 2] != c[d - 1];
    }
};

double keyboard_cost(const detail::NeighbourMatrix& neighbours, std::string_view y,
                     std::string_view c, int max_edits) {
    const std::size_t n = c.size();
    const std::size_t m = y.size();
    const std::size_t distance = n > m ? n - m : m - n;
    // No alignment uses more operations than there are bytes.
    const std::size_t layers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(0, max_edits)), n + m);
    if (distance > layers) {
        return INF;
    }
    if (layers == 0 || c == y) {
        return c == y ? 0.0 : INF;
    }
    const std::size_t width = m + 1;
    const std::size_t layer_size = (n + 1) * width;
    CostScratch scratch(2 * layer_size + n + m + 2);
    double* prev = scratch.data();
    double* cur = prev + layer_size;
    const Alignment a{
        c, y, n, m, neighbours, KEYBOARD_COSTS, cur + layer_size, cur + layer_size + n + 1};
    a.fill_single_byte_costs();

    // Layer l is filled on the band |d - t| <= l and reads the layer below one
    // further out, so only the band of the last layer plus one is ever read.
    const std::size_t reach = layers + 1;
    for (std::size_t d = 0; d <= n; ++d) {
        const std::size_t first = d > reach ? d - reach : 0;
        const std::size_t last = std::min(m, d + reach);
        std::fill(prev + d * width + first, prev + d * width + last + 1, INF);
        std::fill(cur + d * width + first, cur + d * width + last + 1, INF);
    }

    // Layer 0: exact matches of prefixes, on the diagonal.
    prev[0] = 0.0;
    for (std::size_t d = 1; d <= std::min(n, m) && c[d - 1] == y[d - 1]; ++d) {
        prev[d * width + d] = 0.0;
    }

    double result = INF;
    for (std::size_t l = 1; l <= layers; ++l) {
        bool any_finite = false;
        for (std::size_t d = 0; d <= n; ++d) {
            const std::size_t t_first = d > l ? d - l : 0;
            const std::size_t t_last = std::min(m, d + l);
            double* row = cur + d * width;
            // Row d - 1 of this layer and of the one below (unused for d = 0).
            const double* row_up_same = cur + (d >= 1 ? (d - 1) * width : 0);
            const double* row_up = prev + (d >= 1 ? (d - 1) * width : 0);
            const double* row_here = prev + d * width;
            for (std::size_t t = t_first; t <= t_last; ++t) {
                double best = INF;
                if (d >= 1) {
                    if (t >= 1) {
                        if (c[d - 1] == y[t - 1]) {
                            best = row_up_same[t - 1]; // a free match, same layer
                        } else {
                            best = row_up[t - 1] + a.substitution(c[d - 1], y[t - 1]);
                        }
                    }
                    best = std::min(best, row_up[t] + a.omission[d]);
                }
                if (t >= 1) {
                    best = std::min(best, row_here[t - 1] + a.extra[t]);
                }
                if (a.swapped(d, t)) {
                    best = std::min(best, prev[(d - 2) * width + t - 2] + KEYBOARD_COSTS.swap);
                }
                row[t] = best;
                any_finite = any_finite || best < INF;
            }
        }
        result = std::min(result, cur[n * width + m]);
        if (!any_finite) {
            break; // every later layer would be empty too
        }
        std::swap(prev, cur);
    }
    return result;
}

// The orthography table for candidate c, with apply_rules(d, row) taking row d
// through the table rules of the fragments ending at d. The rules read only
// rows above, so each one can be applied along the whole row before the
// single-byte steps.
//
// A row reads only the three rows above it (the longest `from` is three
// bytes), and every step adds a cost that is not negative, so once three rows
// in a row lie wholly above `bound` so does every later entry: the table stops
// there and returns the least of them, which is above `bound` too.
template <class ApplyRules>
double orthography_table(const detail::NeighbourMatrix& neighbours, std::string_view y,
                         std::string_view c, ApplyRules&& apply_rules,
                         const detail::TypedWordRules* prepared = nullptr, double bound = INF) {
    const std::size_t n = c.size();
    const std::size_t m = y.size();
    const std::size_t width = m + 1;
    const std::size_t table_size = (n + 1) * width;
    CostScratch scratch(table_size + n + m + 2);
    double* const cell = scratch.data();
    const Alignment a{
        c, y, n, m, neighbours, ORTHOGRAPHY_COSTS, cell + table_size, cell + table_size + n + 1};
    a.fill_single_byte_costs();
    std::fill(cell, cell + table_size, INF);

    cell[0] = 0.0;
    for (std::size_t t = 1; t <= m; ++t) {
        cell[t] = cell[t - 1] + a.extra[t];
    }

    // The least entry of each of the last three rows, the latest first.
    std::array<double, 3> row_least{0.0, 0.0, 0.0};
    for (std::size_t d = 1; d <= n; ++d) {
        double* row = cell + d * width;
        const double* row_up = row - width;
        apply_rules(d, row);

        const double omit = a.omission[d];
        const char correct = c[d - 1];
        // The same steps as the substitution below, looked up.
        const unsigned prepared_row =
            prepared == nullptr ? 0U
                                : prepared->substitution_row[static_cast<unsigned char>(correct)];
        const double* const steps =
            prepared_row == 0 ? nullptr
                              : prepared->substitutions.data() + (prepared_row - 1) * width;
        row[0] = std::min(row[0], row_up[0] + omit);
        double least = row[0];
        if (steps != nullptr) {
            // The places a swap reaches, from the typed byte places.
            const std::uint64_t swaps =
                d >= 2 && c[d - 2] != correct
                    ? prepared->places[static_cast<unsigned char>(c[d - 2])] &
                          (prepared->places[static_cast<unsigned char>(correct)] << 1)
                    : 0;
            const double* const row_swap = d >= 2 ? row - 2 * width : row;
            for (std::size_t t = 1; t <= m; ++t) {
                double best = std::min(row[t], row_up[t] + omit);
                best = std::min(best, row_up[t - 1] + steps[t]);
                best = std::min(best, row[t - 1] + a.extra[t]);
                if (((swaps >> t) & 1U) != 0) {
                    best = std::min(best, row_swap[t - 2] + ORTHOGRAPHY_COSTS.swap);
                }
                row[t] = best;
                least = std::min(least, best);
            }
        } else {
            for (std::size_t t = 1; t <= m; ++t) {
                double best = std::min(row[t], row_up[t] + omit);
                const double step = correct == y[t - 1] ? 0.0 : a.substitution(correct, y[t - 1]);
                best = std::min(best, row_up[t - 1] + step);
                best = std::min(best, row[t - 1] + a.extra[t]);
                if (a.swapped(d, t)) {
                    best = std::min(best, cell[(d - 2) * width + t - 2] + ORTHOGRAPHY_COSTS.swap);
                }
                row[t] = best;
                least = std::min(least, best);
            }
        }
        row_least = {least, row_least[0], row_least[1]};
        const double floor = std::min({row_least[0], row_least[1], row_least[2]});
        if (floor > bound && d < n) {
            return floor;
        }
    }
    return cell[n * width + m];
}

// The table rules found from the candidate's fragments: each rule group is
// looked up, and each rule tried wherever its last byte was typed.
double plain_orthography_cost(const Engine& engine, const detail::NeighbourMatrix& neighbours,
                              std::string_view y, std::string_view c) {
    const std::size_t m = y.size();
    const std::size_t width = m + 1;

    // The typed positions t ending in each byte value, as chains through
    // `next_end`.
    std::array<std::uint32_t, 256> last_end{}; // 0: no such t
    Scratch<std::uint32_t, SMALL_SIDE> chain(m + 1);
    std::uint32_t* const next_end = chain.data();
    for (std::size_t t = m; t >= 1; --t) {
        const auto byte = static_cast<unsigned char>(y[t - 1]);
        next_end[t] = last_end[byte];
        last_end[byte] = static_cast<std::uint32_t>(t);
    }

    auto apply_rules = [&engine, &last_end, next_end, y, c, m, width](std::size_t d, double* row) {
        for (std::size_t k = 1; k <= std::min<std::size_t>(3, d); ++k) {
            const std::span<const EditRule> rules = edit_rules_for(engine, c.substr(d - k, k));
            const double* source = row - k * width;
            for (const EditRule& rule : rules) {
                const std::size_t length = rule.to.size();
                if (length > m || !(rule.cost < INF)) {
                    continue;
                }
                if (length == 0) {
                    for (std::size_t t = 0; t <= m; ++t) {
                        row[t] = std::min(row[t], source[t] + rule.cost);
                    }
                    continue;
                }
                const auto last = static_cast<unsigned char>(rule.to[length - 1]);
                for (std::size_t t = last_end[last]; t != 0; t = next_end[t]) {
                    if (t >= length && ends_with_at(y, t - 1, rule.to)) {
                        row[t] = std::min(row[t], source[t - length] + rule.cost);
                    }
                }
            }
        }
    };
    return orthography_table(neighbours, y, c, apply_rules);
}

} // namespace

void detail::prepare_substitutions(const Engine& engine, detail::TypedWordRules& rules) {
    const detail::NeighbourMatrix& neighbours =
        detail::engine_neighbours(detail::engine_storage(engine));
    const std::string_view y = rules.typed;
    const std::size_t width = y.size() + 1;
    rules.substitutions.assign(SUBSTITUTED_BYTES.size() * width, 0.0);
    rules.substitution_row.fill(0);
    // Only the substitution of the alignment is used, which reads nothing else.
    const Alignment a{{}, y, 0, y.size(), neighbours, ORTHOGRAPHY_COSTS, nullptr, nullptr};
    rules.places.fill(0);
    for (std::size_t t = 1; t < width && t < 64; ++t) {
        rules.places[static_cast<unsigned char>(y[t - 1])] |= std::uint64_t{1} << t;
    }
    for (std::size_t row = 0; row < SUBSTITUTED_BYTES.size(); ++row) {
        const char correct = SUBSTITUTED_BYTES[row];
        rules.substitution_row[static_cast<unsigned char>(correct)] =
            static_cast<std::uint8_t>(row + 1);
        double* const steps = rules.substitutions.data() + row * width;
        for (std::size_t t = 1; t < width; ++t) {
            steps[t] = correct == y[t - 1] ? 0.0 : a.substitution(correct, y[t - 1]);
        }
    }
}

double detail::orthography_cost(const Engine& engine, const detail::TypedWordRules& rules,
                                std::string_view candidate, double bound) {
    const detail::NeighbourMatrix& neighbours =
        detail::engine_neighbours(detail::engine_storage(engine));
    const std::string_view y = rules.typed;
    const std::string_view c = candidate;
    if (y.size() > detail::LONGEST_PREPARED_TYPED) {
        return plain_orthography_cost(engine, neighbours, y, c);
    }
    const std::size_t width = y.size() + 1;
    // The same tries as the plain table makes, less those whose `to` does not
    // end where they would be tried, so the same sums. Only their order
    // differs, and a minimum of doubles depends on the order only through NaN
    // or the sign of zero: std::min keeps the entry when offered a NaN, and
    // no entry is ever -0 (they are sums starting from +0, and x + y is -0
    // only when both are).
    auto apply_rules = [&](std::size_t d, double* row) {
        std::uint32_t key = 0;
        for (std::size_t k = 1; k <= std::min<std::size_t>(3, d); ++k) {
            key = (key & 0x00FFFFFFU) | (static_cast<std::uint32_t>(k) << 24) |
                  (std::uint32_t{static_cast<unsigned char>(c[d - k])} << (8 * (k - 1)));
            const double* source = row - k * width;
            for (const detail::RuleStep& step : detail::rule_steps(rules, key)) {
                if (step.length == 0) {
                    // An empty `to` fits at every end: a plain loop over the row.
                    for (std::size_t t = 0; t < width; ++t) {
                        row[t] = std::min(row[t], source[t] + step.cost);
                    }
                    continue;
                }
                for (std::uint64_t ends = step.ends; ends != 0; ends &= ends - 1) {
                    const auto t = static_cast<std::size_t>(std::countr_zero(ends));
                    row[t] = std::min(row[t], source[t - step.length] + step.cost);
                }
            }
        }
    };
    return orthography_table(neighbours, y, c, apply_rules, &rules, bound);
}

double detail::cheapest_keyboard_step() {
    return cheapest_step(KEYBOARD_COSTS);
}

double detail::least_orthography_cost_per_distance(const Engine& engine) {
    return std::min(detail::engine_storage(engine).edit_rules.least_cost_per_distance,
                    cheapest_step(ORTHOGRAPHY_COSTS));
}

std::string_view anchored(std::string& buffer, std::string_view word) {
    buffer.clear();
    buffer.push_back('^');
    buffer.append(word);
    buffer.push_back('$');
    return buffer;
}

double typing_cost(const Engine& engine, std::string_view typed, std::string_view candidate,
                   CostModel model, int max_edits) {
    if (typed.size() > LONGEST_PRICED_WORD || candidate.size() > LONGEST_PRICED_WORD) {
        // Costs are never negative, so equal words cost nothing in both models.
        return typed == candidate ? 0.0 : INF;
    }
    const detail::NeighbourMatrix& neighbours =
        detail::engine_neighbours(detail::engine_storage(engine));
    if (model == CostModel::Keyboard) {
        return keyboard_cost(neighbours, typed, candidate, max_edits);
    }
    return plain_orthography_cost(engine, neighbours, typed, candidate);
}

} // namespace pellix
