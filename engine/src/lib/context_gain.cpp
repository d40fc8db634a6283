// The context model in use: the words before a typed word, the check of a
// block's model and the gain of a word after its context.
#include "context_model.hpp"
#include "engine_storage.hpp"
#include "pellix/context.hpp"
#include "pellix/unicode.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

namespace pellix {

namespace detail {

namespace {

// The word of a record; empty when the record points outside the text. A
// record is read only where a lookup reaches it, so every reference is
// checked there: a damaged block then answers wrongly, never outside itself.
std::string_view word_of(const ContextModel& model, const ContextWordRecord& record) {
    if (record.offset > model.text.size() || record.length > model.text.size() - record.offset) {
        return {};
    }
    return {model.text.data() + record.offset, record.length};
}

// The followers from `first` up to `end` of `list`; none where the range
// does not lie inside it.
std::span<const std::uint32_t> follower_range(std::span<const std::uint32_t> list,
                                              std::uint32_t first, std::uint32_t end) {
    if (first > end || end > list.size()) {
        return {};
    }
    return list.subspan(first, end - first);
}

// The follower of word `number` in `list`, if it has one.
std::optional<double> follower_gain(std::span<const std::uint32_t> list, std::uint32_t number) {
    const auto at = std::lower_bound(list.begin(), list.end(), number,
                                     [](std::uint32_t f, std::uint32_t n) { return (f >> 8) < n; });
    if (at == list.end() || (*at >> 8) != number) {
        return std::nullopt;
    }
    return CONTEXT_GAIN_LOW + static_cast<double>(*at & 0xFFU) * CONTEXT_GAIN_STEP;
}

} // namespace

bool context_model_closes(const ContextModel& model) {
    if (model.words.empty()) {
        return model.text.empty() && model.followers.empty() && model.pairs.empty() &&
               model.pair_followers.empty();
    }
    return model.words.back().first_follower == model.followers.size() && !model.pairs.empty() &&
           model.pairs.back().first_follower == model.pair_followers.size();
}

bool context_model_fits(const ContextModel& model) {
    if (!context_model_closes(model)) {
        return false;
    }
    if (model.words.empty()) {
        return true;
    }
    const std::size_t count = model.words.size() - 1;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < model.words.size(); ++i) {
        const ContextWordRecord& w = model.words[i];
        if (w.first_follower < previous || w.first_follower > model.followers.size() ||
            w.offset > model.text.size() || w.length > model.text.size() - w.offset) {
            return false;
        }
        previous = w.first_follower;
    }
    previous = 0;
    for (std::size_t i = 0; i < model.pairs.size(); ++i) {
        const ContextPairRecord& p = model.pairs[i];
        if (p.first_follower < previous || p.first_follower > model.pair_followers.size() ||
            (i + 1 < model.pairs.size() && (p.first_word >= count || p.second_word >= count))) {
            return false;
        }
        previous = p.first_follower;
    }
    return true;
}

std::optional<std::uint32_t> context_word(const ContextModel& model, std::string_view word) {
    if (model.words.size() < 2 || word.empty()) {
        return std::nullopt;
    }
    const auto records = model.words.first(model.words.size() - 1);
    const auto at = std::lower_bound(
        records.begin(), records.end(), word,
        [&](const ContextWordRecord& r, std::string_view w) { return word_of(model, r) < w; });
    if (at == records.end() || word_of(model, *at) != word) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(at - records.begin());
}

ContextAfter find_context(const ContextModel& model, const WordsBefore& before) {
    ContextAfter after;
    after.model = &model;
    after.previous = context_word(model, before.previous);
    if (!after.previous || before.before_previous.empty()) {
        return after;
    }
    const std::optional<std::uint32_t> first = context_word(model, before.before_previous);
    if (!first) {
        return after;
    }
    const auto pairs = model.pairs.first(model.pairs.size() - 1);
    const auto at = std::lower_bound(
        pairs.begin(), pairs.end(), std::pair{*first, *after.previous},
        [](const ContextPairRecord& r, const std::pair<std::uint32_t, std::uint32_t>& key) {
            return std::pair{r.first_word, r.second_word} < key;
        });
    if (at != pairs.end() && at->first_word == *first && at->second_word == *after.previous) {
        after.pair = static_cast<std::size_t>(at - model.pairs.begin());
    }
    return after;
}

std::optional<double> gain_after(const ContextAfter& after, std::string_view word) {
    if (!after.previous) {
        return std::nullopt;
    }
    const ContextModel& model = *after.model;
    const std::optional<std::uint32_t> number = context_word(model, word);
    const ContextWordRecord& v = model.words[*after.previous];
    double gain = v.gain / 100.0;
    if (number) {
        if (const std::optional<double> own =
                follower_gain(follower_range(model.followers, v.first_follower,
                                             model.words[*after.previous + 1].first_follower),
                              *number)) {
            gain = *own;
        }
    }
    if (!after.pair) {
        return gain;
    }
    const ContextPairRecord& pair = model.pairs[*after.pair];
    if (number) {
        if (const std::optional<double> own =
                follower_gain(follower_range(model.pair_followers, pair.first_follower,
                                             model.pairs[*after.pair + 1].first_follower),
                              *number)) {
            return *own;
        }
    }
    return gain + pair.gain / 100.0;
}

std::optional<double> model_gain(const ContextModel& model, const WordsBefore& before,
                                 std::string_view word) {
    return gain_after(find_context(model, before), word);
}

} // namespace detail

namespace {

bool word_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
}

// Strips trailing white space from `text`; whether there was any.
bool drop_space(std::string_view& text) {
    const std::size_t before = text.size();
    while (!text.empty()) {
        const unicode::Decoded last = unicode::decode_last_utf8(text);
        if (!unicode::is_white_space(last.code_point)) {
            break;
        }
        text.remove_suffix(last.length);
    }
    return text.size() != before;
}

// The word that ends `text` (after its white space was dropped), lowercased
// into `out`, and `text` without it; false when no plain word ends it (the
// word is glued to a digit, a hyphen, a letter outside ASCII or a mark).
bool take_word(std::string_view& text, std::string& out) {
    std::size_t start = text.size();
    while (start > 0 && word_character(text[start - 1])) {
        --start;
    }
    const std::string_view word = text.substr(start);
    if (word.empty() || word.front() == '\'' ||
        (start > 0 &&
         !unicode::is_white_space(unicode::decode_last_utf8(text.substr(0, start)).code_point))) {
        return false;
    }
    out.assign(word);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    text = text.substr(0, start);
    return true;
}

} // namespace

std::optional<WordsBefore> words_before(std::string_view context) {
    WordsBefore before;
    if (!drop_space(context) || !take_word(context, before.previous)) {
        return std::nullopt;
    }
    std::string second;
    if (drop_space(context) && take_word(context, second)) {
        before.before_previous = std::move(second);
    }
    return before;
}

bool has_context_model(const Engine& engine) {
    return detail::engine_storage(engine).context_model.words.size() >= 2;
}

std::optional<double> context_gain(const Engine& engine, const WordsBefore& before,
                                   std::string_view word) {
    return detail::model_gain(detail::engine_storage(engine).context_model, before, word);
}

detail::ContextAfter detail::find_context(const Engine& engine, const WordsBefore& before) {
    return find_context(engine_storage(engine).context_model, before);
}

} // namespace pellix
