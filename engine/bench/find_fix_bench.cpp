// Figures for the decision: find_fix on every misspelling of the development
// set, on its hard cases (long words, several edits) and on the keyboard-typo set (median and 99th
// percentile per word, one word at a time), the development set again after words the context
// model knows, and correct_word on a sample of clean text. The
// development set is read from tools/eval/sets next to this source, or from the file named by the
// environment variable PELLIX_DEV_PAIRS.
#include "../src/lib/typed_word_rules.hpp"
#include "hard_words.hpp"
#include "pellix/correct.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using pellix::Engine;

const Engine& shipped_engine() {
    static const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    return engine;
}

// The first column of each line (the typed word), lowercased ASCII words only.
std::vector<std::string> read_words(const std::filesystem::path& path) {
    std::vector<std::string> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::string word = line.substr(0, line.find('\t'));
        if (!word.empty() && word.back() == '\r') {
            word.pop_back();
        }
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    return words;
}

const std::vector<std::string>& dev_misspellings() {
    static const std::vector<std::string> words = read_words(pellix::bench::dev_pairs_path());
    return words;
}

const std::vector<std::string>& keyboard_typos() {
    static const std::vector<std::string> words =
        read_words(pellix::bench::sets_folder() / "typos_standard.tsv");
    return words;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

// One iteration decides every word of the set with `decide(engine, word,
// its place in the set)`; the counters give the distribution of the per-word
// times over all iterations.
template <class Decide>
void decide_over(benchmark::State& state, const std::vector<std::string>& words, Decide decide) {
    const Engine& engine = shipped_engine();
    if (words.empty()) {
        state.SkipWithError("no words found");
        return;
    }
    std::vector<double> micros;
    std::size_t fixed = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < words.size(); ++at) {
            const std::string& word = words[at];
            const auto start = std::chrono::steady_clock::now();
            const auto fix = decide(engine, word, at);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(fix);
            fixed += fix.has_value() ? 1 : 0;
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    state.counters["words"] = static_cast<double>(words.size());
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
    state.counters["fixed_share"] = static_cast<double>(fixed) / static_cast<double>(micros.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(micros.size()));
}

void find_fix_over(benchmark::State& state, const std::vector<std::string>& words) {
    decide_over(state, words, [](const Engine& engine, const std::string& word, std::size_t) {
        return pellix::find_fix(engine, word);
    });
}

void BM_FindFixDevelopmentSet(benchmark::State& state) {
    find_fix_over(state, dev_misspellings());
}
BENCHMARK(BM_FindFixDevelopmentSet)->Unit(benchmark::kMillisecond)->Iterations(3);

// Common two-word openings the context model knows, after which the typed
// word follows: the decision then weighs every close contender's gain.
constexpr std::string_view OPENINGS[] = {"it is ",      "one of the ",  "i think ",  "we have a ",
                                         "he said to ", "there is no ", "and then ", "in order to ",
                                         "my credit ",  "as soon as ",  "you can ",  "at the "};

// Each misspelling after one of the openings in turn, as the typing pipeline
// asks for a word whose words before it are known: the decision and the
// caution layer, with the context's gains and the lead.
void BM_FindFixInContextDevelopmentSet(benchmark::State& state) {
    decide_over(state, dev_misspellings(),
                [](const Engine& engine, const std::string& word, std::size_t at) {
                    return pellix::correct_word_in_context(engine, word,
                                                           OPENINGS[at % std::size(OPENINGS)]);
                });
}
BENCHMARK(BM_FindFixInContextDevelopmentSet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindFixHardWords(benchmark::State& state) {
    find_fix_over(state, pellix::bench::hard_misspellings());
}
BENCHMARK(BM_FindFixHardWords)->Unit(benchmark::kMillisecond)->Iterations(3);

// Finding the rules that apply to each hard word, the step the ranking takes
// once per typed word before it prices any candidate.
void BM_TypedWordRulesHardWords(benchmark::State& state) {
    const Engine& engine = shipped_engine();
    std::vector<std::string> typed;
    for (const std::string& word : pellix::bench::hard_misspellings()) {
        typed.push_back("^" + word + "$");
    }
    for (auto _ : state) {
        for (const std::string& word : typed) {
            benchmark::DoNotOptimize(pellix::detail::typed_word_rules(engine, word));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
}
BENCHMARK(BM_TypedWordRulesHardWords)->Unit(benchmark::kMicrosecond);

// The typed forms of the keyboard-typo set (standard layout).
void BM_FindFixKeyboardTypos(benchmark::State& state) {
    find_fix_over(state, keyboard_typos());
}
BENCHMARK(BM_FindFixKeyboardTypos)->Unit(benchmark::kMillisecond)->Iterations(3);

// The common case of the typing pipeline: a correctly spelled word, which the
// decision leaves at the known-word test.
void BM_CorrectWordKnown(benchmark::State& state) {
    const Engine& engine = shipped_engine();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pellix::correct_word(engine, "Because", "It works. ", true));
    }
}
BENCHMARK(BM_CorrectWordKnown);

// Ranking alone for a few typed words of different lengths.
void BM_RankCandidates(benchmark::State& state, const char* word) {
    const Engine& engine = shipped_engine();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pellix::rank_candidates(engine, word));
    }
}
BENCHMARK_CAPTURE(BM_RankCandidates, teh, "teh")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RankCandidates, recieve, "recieve")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RankCandidates, accomodation, "accomodation")->Unit(benchmark::kMicrosecond);

// A search for slow inputs: words of 6 to 10 letters drawn from the commonest
// letters (anagram-like strings pass the letter filters most often), and
// single edits of dev-set words. Reports the slowest word found and its time
// (the best of three timings, so that an interruption does not count).
void BM_FindFixSlowestFound(benchmark::State& state) {
    const Engine& engine = shipped_engine();
    const std::string_view letters = "etaoinsrhl";
    std::mt19937 random(2024);
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i) {
        std::string word;
        for (std::size_t n = 6 + random() % 5; n > 0; --n) {
            word += letters[random() % letters.size()];
        }
        words.push_back(std::move(word));
    }
    for (const std::string& typed : dev_misspellings()) {
        std::string word = typed;
        if (!word.empty()) {
            word[random() % word.size()] = letters[random() % letters.size()];
            words.push_back(std::move(word));
        }
    }
    double slowest = 0.0;
    std::string slowest_word;
    for (auto _ : state) {
        for (const std::string& word : words) {
            double best = 1e300;
            for (int repeat = 0; repeat < 3; ++repeat) {
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(pellix::find_fix(engine, word));
                const auto end = std::chrono::steady_clock::now();
                best =
                    std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
            }
            if (best > slowest) {
                slowest = best;
                slowest_word = word;
            }
        }
    }
    state.counters["inputs"] = static_cast<double>(words.size());
    state.counters["slowest_us"] = slowest;
    state.SetLabel("slowest: " + slowest_word);
}
BENCHMARK(BM_FindFixSlowestFound)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
