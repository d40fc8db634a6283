// What opening the "Your words and apps" window costs for a learned-words
// file of a million lines (its entries sorted into the list) and what one
// change of the filter costs over them; the list view asks only for the rows
// it shows, so these are the window's whole costs that grow with the file.
#include "state/learned_words.hpp"
#include "window/words_model.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string million_lines() {
    std::string text;
    text.reserve(9'000'000);
    // Not in sorted order, as words learned over the years are not.
    for (unsigned i = 0; i < 1'000'000; ++i) {
        unsigned scrambled = (i * 7919u) % 1'000'000u;
        text += 'w';
        for (int letter = 0; letter < 5; ++letter, scrambled /= 26) {
            text += static_cast<char>('a' + scrambled % 26);
        }
        text += '\n';
    }
    return text;
}

const std::string& learned_text() {
    static const std::string text = million_lines();
    return text;
}

void BM_OpenWithAMillionWords(benchmark::State& state) {
    for (auto _ : state) {
        pellix::WordsModel model =
            pellix::make_words_model(pellix::sorted_learned_words(learned_text()));
        benchmark::DoNotOptimize(model.shown.data());
    }
}
BENCHMARK(BM_OpenWithAMillionWords)->Unit(benchmark::kMillisecond);

void BM_FilterAMillionWords(benchmark::State& state) {
    pellix::WordsModel model =
        pellix::make_words_model(pellix::sorted_learned_words(learned_text()));
    bool flip = false;
    for (auto _ : state) {
        pellix::set_filter(model, flip ? "wa" : "wab");
        flip = !flip;
        benchmark::DoNotOptimize(model.shown.data());
    }
}
BENCHMARK(BM_FilterAMillionWords)->Unit(benchmark::kMillisecond);

} // namespace
