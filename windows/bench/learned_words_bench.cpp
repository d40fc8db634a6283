// What a large change to the learned words costs the worker: importing and
// then removing 100,000 and 1,000,000 words, three times over, through the
// learned-word jobs and the real learned-words file. Printed per cycle: the
// whole request and its longest slice, which is the longest a key typed
// meanwhile waits for the worker; the learned words left after each removal
// show that nothing piles up across cycles.
#include "base/text_file.hpp"
#include "state/learned_words.hpp"
#include "worker/learned_jobs.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> words_of(std::size_t count) {
    std::vector<std::string> words;
    words.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string word = "w";
        for (std::size_t rest = i, letters = 0; letters < 5; ++letters, rest /= 26) {
            word += static_cast<char>('a' + rest % 26);
        }
        words.push_back(std::move(word));
    }
    return words;
}

struct Figures {
    double total_ms = 0.0;
    double longest_slice_ms = 0.0;
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Figures run_job(pellix::LearnedWork& work, const pellix::LearnedTarget& target, bool learn,
                const std::vector<std::string>& words) {
    Figures figures;
    std::vector<std::string> request = words; // as the request hands them over
    const Clock::time_point start = Clock::now();
    pellix::queue_learned_job(work, target, learn, std::move(request));
    figures.longest_slice_ms = ms_since(start);
    while (pellix::learned_work_pending(work)) {
        const Clock::time_point slice = Clock::now();
        pellix::do_learned_slice(work, target);
        figures.longest_slice_ms = std::max(figures.longest_slice_ms, ms_since(slice));
    }
    figures.total_ms = ms_since(start);
    return figures;
}

void BM_ImportAndRemove(benchmark::State& state) {
    const std::vector<std::string> words = words_of(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "pellix-learned-bench.txt";
    pellix::DesktopSeam seam;
    seam.append_learned_lines = &pellix::append_learned_lines;
    seam.read_learned_file = &pellix::read_learned_file;
    seam.replace_learned_file = &pellix::replace_file;
    for (auto _ : state) {
        std::filesystem::remove(file);
        pellix::Engine engine = pellix::Engine::build("the 773\n", "");
        pellix::LearnedWork work;
        const pellix::LearnedTarget target{engine, file, seam};
        for (int cycle = 1; cycle <= 3; ++cycle) {
            const Figures added = run_job(work, target, true, words);
            const Figures removed = run_job(work, target, false, words);
            std::printf("  %zu words, cycle %d: import %.0f ms (longest slice %.1f ms), removal "
                        "%.0f ms (longest slice %.1f ms); %zu learned words left, file %ju "
                        "bytes\n",
                        words.size(), cycle, added.total_ms, added.longest_slice_ms,
                        removed.total_ms, removed.longest_slice_ms,
                        pellix::learned_word_count(engine), std::filesystem::file_size(file));
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ImportAndRemove)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
