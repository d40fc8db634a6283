// Making the context model's records from its text.
#include "context_model.hpp"
#include "text_lines.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pellix::detail {

namespace {

// Turns the model's text into the sorted record arrays that the context lookups search. Each line
// is parsed into one to three words and a gain, and a line that does not parse is skipped. Words
// are numbered by sorted place first, since every later entry refers to words by number; the
// entries are then sorted, repeated followers are reduced to the last line's, and the arrays are
// written. Follower lists lie end to end, so a record's list stops where the next record's starts,
// and a closing record ends the last one.
constexpr std::size_t MOST_WORDS = 3;
// Word numbers take the top 24 bits of a follower.
constexpr std::size_t MOST_MODEL_WORDS = std::size_t{1} << 24;
constexpr std::size_t LONGEST_MODEL_WORD = 64;

// Limits words to lowercase ASCII letters and apostrophes, the form words_before gives the typed
// context. An empty word, which two spaces in a row produce, fails here and takes its whole line
// with it.
bool model_word(std::string_view word) {
    return !word.empty() && word.size() <= LONGEST_MODEL_WORD &&
           std::all_of(word.begin(), word.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == '\''; });
}

// One line of the text, split.
struct ModelLine {
    std::array<std::string_view, MOST_WORDS> words{};
    // Words in use, without the star: a "u v *" line ends with count 2 and rest set, so rest must
    // be tested to tell it from a "u v" line.
    std::size_t count = 0;
    bool rest = false; // the "u v *" line
    double gain = 0.0;
};

std::optional<ModelLine> parse_model_line(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        return std::nullopt;
    }
    ModelLine parsed;
    const std::string_view value = line.substr(tab + 1);
    const auto [stop, error] =
        std::from_chars(value.data(), value.data() + value.size(), parsed.gain);
    // The number must fill everything after the tab, so a trailing space rejects the line.
    // from_chars also accepts "inf" and "nan", which could not be scaled to an integer later.
    if (error != std::errc() || stop != value.data() + value.size() ||
        !std::isfinite(parsed.gain)) {
        return std::nullopt;
    }
    std::string_view words = line.substr(0, tab);
    while (true) {
        const std::size_t space = words.find(' ');
        // Tested before the store, so a fourth word rejects the line instead of writing past the
        // array.
        if (parsed.count == MOST_WORDS) {
            return std::nullopt;
        }
        parsed.words[parsed.count++] = words.substr(0, space);
        if (space == std::string_view::npos) {
            break;
        }
        words.remove_prefix(space + 1);
    }
    // The star counts only in third place; anywhere else it stays a word and model_word rejects
    // the line.
    if (parsed.count == MOST_WORDS && parsed.words[2] == "*") {
        parsed.rest = true;
        parsed.count = 2;
    }
    for (std::size_t i = 0; i < parsed.count; ++i) {
        if (!model_word(parsed.words[i])) {
            return std::nullopt;
        }
    }
    return parsed;
}

// Rounds to whole hundredths, which gain_after divides by 100 again: 1.234 is kept as 123. The
// clamp holds the result within 30000 either way, inside 16 bits.
std::int16_t hundredths(double gain) {
    const double clamped = std::clamp(gain, -300.0, 300.0);
    return static_cast<std::int16_t>(std::lround(clamped * 100.0));
}

// Packs the word number above an 8-bit gain step: word 5 at step 10 gives 5 * 256 + 10 = 1290.
// Gains outside the 256 steps take the nearest end. With the number on top, a list sorted by word
// can be searched by value >> 8.
std::uint32_t follower(std::uint32_t word, double gain) {
    const double step = std::round((gain - CONTEXT_GAIN_LOW) / CONTEXT_GAIN_STEP);
    return (word << 8) | static_cast<std::uint32_t>(std::clamp(step, 0.0, 255.0));
}

} // namespace

namespace {

using Pair = std::pair<std::uint32_t, std::uint32_t>;

// The model's lines by kind, the words by number: (context, follower) for
// the words, ((u, v), follower) for the pairs; in text order, so that among
// equal entries the last line is the last.
struct ModelEntries {
    std::vector<std::int16_t> word_gains;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> word_followers;
    std::vector<std::pair<Pair, std::uint32_t>> pair_followers;
    std::vector<std::pair<Pair, std::int16_t>> pair_gains;
};

// The first pass over the text: its words, sorted, each numbered by its
// place among them. None when there are none or too many.
std::vector<std::string_view>
numbered_words(std::string_view model_text,
               std::unordered_map<std::string_view, std::uint32_t>& numbers) {
    // The keys are views into model_text, so the text must outlive the map and the sorted list.
    for_each_line(model_text, [&](std::string_view line) {
        if (const std::optional<ModelLine> parsed = parse_model_line(line)) {
            for (std::size_t i = 0; i < parsed->count; ++i) {
                numbers.emplace(parsed->words[i], 0);
            }
        }
    });
    if (numbers.empty() || numbers.size() >= MOST_MODEL_WORDS) {
        return {};
    }
    std::vector<std::string_view> sorted;
    sorted.reserve(numbers.size());
    for (const auto& [word, number] : numbers) {
        sorted.push_back(word);
    }
    // The sorted place serves as the number because context_word finds a word by binary search and
    // returns its position.
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        numbers[sorted[i]] = static_cast<std::uint32_t>(i);
    }
    return sorted;
}

// The second pass: the entries by number.
ModelEntries read_entries(std::string_view model_text,
                          std::unordered_map<std::string_view, std::uint32_t>& numbers,
                          std::size_t words) {
    ModelEntries entries;
    entries.word_gains.assign(words, 0);
    for_each_line(model_text, [&](std::string_view text_line) {
        const std::optional<ModelLine> parsed = parse_model_line(text_line);
        if (!parsed) {
            return;
        }
        const ModelLine& line = *parsed;
        std::array<std::uint32_t, MOST_WORDS> n{};
        for (std::size_t i = 0; i < line.count; ++i) {
            // Finds an existing key each time, since the first pass parsed the same lines in the
            // same way.
            n[i] = numbers[line.words[i]];
        }
        if (line.count == 1) {
            // A repeated line overwrites the earlier gain; a word seen only in longer lines keeps
            // 0.
            entries.word_gains[n[0]] = hundredths(line.gain);
        } else if (line.rest) {
            entries.pair_gains.emplace_back(Pair{n[0], n[1]}, hundredths(line.gain));
        } else if (line.count == 2) {
            entries.word_followers.emplace_back(n[0], follower(n[1], line.gain));
        } else {
            entries.pair_followers.emplace_back(Pair{n[0], n[1]}, follower(n[2], line.gain));
        }
    });
    return entries;
}

// Followers sorted by context and word, stably, then the last of each run
// kept; pair gains sorted by pair, stably.
void keep_last_lines(ModelEntries& entries) {
    // The comparison leaves out the gain byte, so entries for the same context and word count as
    // equal and stay in text order. Of word 7 at step 10 and then at step 20 after the same
    // context, only step 20 remains.
    auto keep_last = [](auto& list) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : (a.second >> 8) < (b.second >> 8);
        });
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i + 1 < list.size() && list[i].first == list[i + 1].first &&
                (list[i].second >> 8) == (list[i + 1].second >> 8)) {
                continue;
            }
            list[out++] = list[i];
        }
        list.resize(out);
    };
    keep_last(entries.word_followers);
    keep_last(entries.pair_followers);
    std::stable_sort(entries.pair_gains.begin(), entries.pair_gains.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The words' records and text, each with its followers, and the closing
// record.
void write_words(ContextModelArrays& model, const std::vector<std::string_view>& sorted,
                 const ModelEntries& entries) {
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        model.words.push_back({static_cast<std::uint32_t>(model.text.size()), 0,
                               static_cast<std::uint16_t>(sorted[i].size()),
                               entries.word_gains[i]});
        model.text.insert(model.text.end(), sorted[i].begin(), sorted[i].end());
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // One cursor is enough because the followers are sorted by context number. A word without
        // followers gets the same start as the next record, which reads as an empty range.
        model.words[i].first_follower = static_cast<std::uint32_t>(at);
        while (at < entries.word_followers.size() && entries.word_followers[at].first == i) {
            model.followers.push_back(entries.word_followers[at++].second);
        }
    }
    model.words.push_back({static_cast<std::uint32_t>(model.text.size()),
                           static_cast<std::uint32_t>(model.followers.size()), 0, 0});
}

// Every pair with a gain or a follower of its own, in order, and the
// closing record.
void write_pairs(ContextModelArrays& model, const ModelEntries& entries) {
    // A pair may have only a gain line or only followers, so the keys come from both lists. Their
    // sorted order is what the binary search in find_context needs.
    std::vector<Pair> pairs;
    for (const auto& entry : entries.pair_gains) {
        pairs.push_back(entry.first);
    }
    for (const auto& entry : entries.pair_followers) {
        pairs.push_back(entry.first);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    std::size_t gain_at = 0;
    std::size_t follower_at = 0;
    for (const Pair& pair : pairs) {
        // Without a "u v *" line the gain stays 0, and gain_after then adds nothing for words the
        // pair does not list.
        ContextPairRecord record{pair.first, pair.second,
                                 static_cast<std::uint32_t>(model.pair_followers.size()), 0, 0};
        while (gain_at < entries.pair_gains.size() && entries.pair_gains[gain_at].first == pair) {
            record.gain = entries.pair_gains[gain_at++].second; // the last line's
        }
        while (follower_at < entries.pair_followers.size() &&
               entries.pair_followers[follower_at].first == pair) {
            model.pair_followers.push_back(entries.pair_followers[follower_at++].second);
        }
        model.pairs.push_back(record);
    }
    // Written even when there are no pairs: context_model_closes requires it of a model with
    // words, and find_context takes the size less one.
    model.pairs.push_back({0, 0, static_cast<std::uint32_t>(model.pair_followers.size()), 0, 0});
}

} // namespace

ContextModelArrays make_context_model(std::string_view model_text) {
    // Two passes over the text: its words, then its entries by number.
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    const std::vector<std::string_view> sorted = numbered_words(model_text, numbers);
    ContextModelArrays model;
    // With no words the arrays stay empty, without closing records, which context_model_closes
    // accepts as an empty model.
    if (sorted.empty()) {
        return model;
    }
    ModelEntries entries = read_entries(model_text, numbers, sorted.size());
    // Must come before the writing, whose cursors rely on sorted entries.
    keep_last_lines(entries);
    write_words(model, sorted, entries);
    write_pairs(model, entries);
    return model;
}

} // namespace pellix::detail
