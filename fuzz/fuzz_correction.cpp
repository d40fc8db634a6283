// The correction calls on the shipped engine, with any text: pellix-fix's
// text mode (the worker's tracking and context) and the single-word calls.
// A correction only ever changes words: with the ASCII letters, apostrophes
// and spaces taken out, the corrected text equals the input byte for byte.
#include "pellix/correct.hpp"
#include "text_fixer.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool word_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == ' ';
}

std::string non_word_bytes(std::string_view text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return !word_byte(c); });
    return kept;
}

const pellix::Engine& shipped_engine() {
    static const pellix::Engine engine =
        pellix::Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    return engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pellix::Engine& engine = shipped_engine();

    pellix::fix_tool::FixCounts counts;
    const std::string fixed = pellix::fix_tool::fix_text(engine, text, counts);
    require(non_word_bytes(fixed) == non_word_bytes(text));
    require(counts.words_changed <= counts.words_seen);

    // The text's last line as a word, what comes before it as its context.
    const std::size_t line = text.rfind('\n');
    const std::string_view word = line == std::string_view::npos ? text : text.substr(line + 1);
    const std::string_view context =
        line == std::string_view::npos ? std::string_view() : text.substr(0, line);
    for (const std::optional<std::string_view> c :
         {std::optional<std::string_view>(), std::optional<std::string_view>(context)}) {
        if (const std::optional<std::string> fix =
                pellix::correct_word_in_context(engine, word, c, U' ')) {
            require(!fix->empty() && *fix != word);
            require(non_word_bytes(*fix).empty() && non_word_bytes(word).empty());
        }
    }
    if (word.size() <= 40) {
        const std::vector<pellix::RankedCandidate> ranked = pellix::rank_candidates(engine, word);
        require(std::is_sorted(ranked.begin(), ranked.end(),
                               [](const auto& a, const auto& b) { return a.score > b.score; }));
        if (const std::optional<std::string> fix = pellix::find_fix(engine, word)) {
            require(!fix->empty() && *fix != word);
        }
    }
    return 0;
}
