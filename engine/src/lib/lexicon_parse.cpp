// The lexicon text: word lines ("word score") and contraction lines
// ("typed => replacement"), parsed in one pass into views of the text.
#include "text_lines.hpp"
#include "text_parse.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pellix::detail {

namespace {

constexpr std::string_view ARROW = " => ";
constexpr std::uint16_t LOWEST_CANDIDATE_SCORE = 150;
constexpr std::uint16_t LOWEST_SHORT_CANDIDATE_SCORE = 500;
constexpr std::size_t SHORTEST_PLAIN_CANDIDATE = 3;
constexpr std::size_t LONGEST_CANDIDATE = 32;

} // namespace

std::uint16_t parse_score(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        if (value > 0xFFFFU) {
            return 0;
        }
    }
    return static_cast<std::uint16_t>(value);
}

bool admits_candidate(std::string_view word, std::uint16_t score) {
    // An empty word (a line starting with its space) would be a fix that
    // deletes what was typed.
    if (score < LOWEST_CANDIDATE_SCORE || word.empty() || word.size() > LONGEST_CANDIDATE) {
        return false;
    }
    if (word.size() < SHORTEST_PLAIN_CANDIDATE && score < LOWEST_SHORT_CANDIDATE_SCORE) {
        return false;
    }
    for (const char c : word) {
        if ((c < 'a' || c > 'z') && c != '\'') {
            return false;
        }
    }
    return true;
}

ParsedLexicon parse_lexicon(std::string_view text) {
    ParsedLexicon parsed;
    // Every line is at most one word, so this many slots never need to grow.
    parsed.word_scores.reserve(count_lines(text));

    // Word inserts run a few lines behind the parse: each word's slot is
    // prefetched when its line is read and written PIPELINE lines later, so
    // the table's cache misses overlap instead of queueing. Inserts keep text
    // order, so a repeated word still ends with the score of its last line.
    struct PendingWord {
        std::string_view word;
        std::uint16_t score;
        std::uint64_t hash;
    };
    constexpr std::size_t PIPELINE = 16;
    std::array<PendingWord, PIPELINE> pending{};
    std::size_t queued = 0;
    // Inserts the word, noting its place at its first line.
    auto enter = [&](const PendingWord& word) {
        const std::size_t before = parsed.word_scores.size();
        parsed.word_scores.insert_or_assign(word.word, word.score, word.hash);
        if (parsed.word_scores.size() > before) {
            parsed.word_order.push_back(word.word);
        }
    };

    for_each_line(text, [&](std::string_view line) {
        const std::size_t arrow = line.find(ARROW);
        if (arrow != std::string_view::npos) {
            parsed.contractions.insert_or_assign(line.substr(0, arrow),
                                                 line.substr(arrow + ARROW.size()));
            return;
        }
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            return;
        }
        const std::string_view word = line.substr(0, space);
        const std::uint16_t score = parse_score(line.substr(space + 1));
        if (admits_candidate(word, score)) {
            parsed.candidates.push_back(CandidateEntry{word, score});
        }
        PendingWord& slot = pending[queued % PIPELINE];
        if (queued >= PIPELINE) {
            enter(slot);
        }
        slot = PendingWord{word, score, hash_bytes(word)};
        parsed.word_scores.prefetch(slot.hash);
        ++queued;
    });
    const std::size_t first = queued > PIPELINE ? queued - PIPELINE : 0;
    for (std::size_t i = first; i < queued; ++i) {
        enter(pending[i % PIPELINE]);
    }
    return parsed;
}

} // namespace pellix::detail
