// Figures for the engine core: building from the shipped texts (with the tables
// made when the program was built, and making them at start-up), the memory the
// built engine holds, and the typing cost of both models on the longest words
// (the orthography model also as the ranking prices it).
#include "../src/lib/typed_word_rules.hpp"
#include "pellix/engine.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

using pellix::CostModel;
using pellix::Engine;

// Resident set size in bytes, from the kernel's per-process statistics; 0 where
// that is not available.
double resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size_pages = 0;
    std::uint64_t resident_pages = 0;
    if (!(statm >> size_pages >> resident_pages)) {
        return 0.0;
    }
    return static_cast<double>(resident_pages) * 4096.0;
}

// Touches every page of a text, so that its pages do not count as the engine's.
std::uint64_t touch(std::string_view text) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < text.size(); i += 512) {
        sum += static_cast<unsigned char>(text[i]);
    }
    return sum;
}

// Resident memory the built engine adds, with the texts already resident. It
// runs first, before freed blocks of earlier builds could be reused.
void BM_EngineMemory(benchmark::State& state) {
    const std::string_view lexicon = pellix::embedded_lexicon_text();
    const std::string_view edit_costs = pellix::embedded_edit_cost_text();
    benchmark::DoNotOptimize(touch(lexicon) + touch(edit_costs));
    double added = 0.0;
    std::size_t owned = 0;
    for (auto _ : state) {
        const double before = resident_bytes();
        Engine engine = Engine::build(lexicon, edit_costs);
        added = resident_bytes() - before;
        owned = pellix::table_bytes(engine);
        benchmark::DoNotOptimize(engine);
    }
    state.counters["rss_added_MB"] = added / 1e6;
    state.counters["owned_MB"] = static_cast<double>(owned) / 1e6;
}
BENCHMARK(BM_EngineMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EngineBuild(benchmark::State& state) {
    const std::string_view lexicon = pellix::embedded_lexicon_text();
    const std::string_view edit_costs = pellix::embedded_edit_cost_text();
    benchmark::DoNotOptimize(touch(lexicon) + touch(edit_costs));
    for (auto _ : state) {
        Engine engine = Engine::build(lexicon, edit_costs);
        benchmark::DoNotOptimize(engine);
    }
    const Engine engine = Engine::build(lexicon, edit_costs);
    state.counters["words"] = static_cast<double>(pellix::known_word_count(engine));
    state.counters["candidates"] = static_cast<double>(pellix::candidate_list(engine).size());
    state.counters["rules"] = static_cast<double>(pellix::edit_rule_count(engine));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(lexicon.size() + edit_costs.size()));
}
BENCHMARK(BM_EngineBuild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// The same texts as copies: Engine::build then makes the tables at start-up,
// as it did before they were made when the program is built.
void BM_EngineBuildAtStartUp(benchmark::State& state) {
    static const std::string lexicon(pellix::embedded_lexicon_text());
    static const std::string edit_costs(pellix::embedded_edit_cost_text());
    for (auto _ : state) {
        Engine engine = Engine::build(lexicon, edit_costs);
        benchmark::DoNotOptimize(engine);
    }
}
BENCHMARK(BM_EngineBuildAtStartUp)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 32-letter candidate (34 bytes anchored) and typed forms of 33 and 34 bytes.
constexpr std::string_view CANDIDATE = "^counterrevolutionariesmisspelled$";
constexpr std::string_view TYPED_ONE_OP = "^counterrevolutionariesmispselled$";
constexpr std::string_view TYPED_TWO_OPS = "^countrerevolutionariesmisspeled$";
constexpr std::string_view TYPED_FAR = "^cuonterrevolutoinairesmsispelled$";

const Engine& shipped_engine() {
    static const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    return engine;
}

void typing_cost_bench(benchmark::State& state, std::string_view typed, CostModel model,
                       int max_edits) {
    const Engine& engine = shipped_engine();
    double cost = 0.0;
    for (auto _ : state) {
        cost = pellix::typing_cost(engine, typed, CANDIDATE, model, max_edits);
        benchmark::DoNotOptimize(cost);
    }
    state.counters["cost"] = cost;
}

BENCHMARK_CAPTURE(typing_cost_bench, keyboard_1_op_34_bytes, TYPED_ONE_OP, CostModel::Keyboard, 1);
BENCHMARK_CAPTURE(typing_cost_bench, keyboard_2_ops_34_bytes, TYPED_TWO_OPS, CostModel::Keyboard,
                  2);
BENCHMARK_CAPTURE(typing_cost_bench, keyboard_2_ops_unreachable_34_bytes, TYPED_FAR,
                  CostModel::Keyboard, 2);
BENCHMARK_CAPTURE(typing_cost_bench, orthography_34_bytes, TYPED_TWO_OPS, CostModel::Orthography,
                  0);
BENCHMARK_CAPTURE(typing_cost_bench, orthography_far_34_bytes, TYPED_FAR, CostModel::Orthography,
                  0);

// The ranking's orthography cost: the rules of the typed word found once,
// then one candidate priced per iteration.
void prepared_orthography_bench(benchmark::State& state, std::string_view typed) {
    const Engine& engine = shipped_engine();
    const pellix::detail::TypedWordRules rules = pellix::detail::typed_word_rules(engine, typed);
    double cost = 0.0;
    for (auto _ : state) {
        cost = pellix::detail::orthography_cost(engine, rules, CANDIDATE);
        benchmark::DoNotOptimize(cost);
    }
    state.counters["cost"] = cost;
}
BENCHMARK_CAPTURE(prepared_orthography_bench, orthography_34_bytes, TYPED_TWO_OPS);
BENCHMARK_CAPTURE(prepared_orthography_bench, orthography_far_34_bytes, TYPED_FAR);

// Finding those rules, once per ranked word.
void BM_TypedWordRules(benchmark::State& state) {
    const Engine& engine = shipped_engine();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pellix::detail::typed_word_rules(engine, TYPED_FAR));
    }
}
BENCHMARK(BM_TypedWordRules);

} // namespace
