/*
 * Keeps the sorted word list, the filter and the rows it shows in step, and turns each user action
 * into a message and, where needed, a request for the worker. The model is changed at once and the
 * request is only returned, so the caller has to pass it on. `words` must stay sorted and free of
 * duplicates, because the lookups use binary search. `shown` holds indices into `words`, so any
 * insertion or removal there must be followed by refresh_shown before rows are used again.
 */
#include "window/words_model.hpp"

#include "base/grouped_digits.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <utility>

namespace pellix {

namespace {

// Rebuilds the indices from scratch, which keeps them in list order. The match is a plain byte
// search anywhere in the word: the filter "ell" shows "hello".
void refresh_shown(WordsModel& model) {
    model.shown.clear();
    for (std::size_t i = 0; i < model.words.size(); ++i) {
        if (model.filter.empty() || model.words[i].find(model.filter) != std::string::npos) {
            model.shown.push_back(i);
        }
    }
}

std::string in_quotes(std::string_view word) {
    std::string quoted;
    quoted.reserve(word.size() + 2);
    quoted += '"';
    quoted += word;
    quoted += '"';
    return quoted;
}

} // namespace

WordsModel make_words_model(std::vector<std::string> words) {
    WordsModel model;
    // The words are taken as they come, neither sorted nor checked for duplicates here.
    model.words = std::move(words);
    refresh_shown(model);
    return model;
}

bool merge_learned_words(WordsModel& model, std::span<const std::string> words) {
    bool changed = false;
    for (const std::string& word : words) {
        // The position is searched anew for each word, since an insertion invalidates iterators
        // and shifts what follows. This also catches a word that occurs twice in `words`.
        const auto at = std::lower_bound(model.words.begin(), model.words.end(), word);
        if (!word.empty() && (at == model.words.end() || *at != word)) {
            model.words.insert(at, word);
            changed = true;
        }
    }
    if (changed) {
        refresh_shown(model);
    }
    return changed;
}

void set_filter(WordsModel& model, std::string_view filter) {
    // Trimming makes a filter of blanks alone empty, which shows the whole list.
    model.filter = unicode::to_lower(unicode::trim_white_space(filter));
    refresh_shown(model);
}

WordsChange add_typed_word(WordsModel& model, std::string_view typed) {
    WordCheck check = check_user_word(typed);
    if (check.problem != WordProblem::None) {
        return {std::string(word_problem_text(check.problem)), std::nullopt};
    }
    // lower_bound serves both purposes: it finds a word already listed, or else the place where
    // inserting keeps the order.
    const auto at = std::lower_bound(model.words.begin(), model.words.end(), check.word);
    if (at != model.words.end() && *at == check.word) {
        return {in_quotes(check.word) + " is already in the list.", std::nullopt};
    }
    model.words.insert(at, check.word);
    refresh_shown(model);
    std::string message = "Added " + in_quotes(check.word) + ".";
    return {std::move(message), WorkerRequest{WorkerRequestKind::LearnWords, {check.word}}};
}

WordsChange remove_shown_rows(WordsModel& model, std::span<const std::size_t> rows) {
    // Rows are turned into word indices before anything is erased, while `shown` still matches
    // `words`. With `shown` {1, 4, 6}, the rows {2, 0, 9} give {6, 1}: row 9 is out of range and
    // dropped.
    std::vector<std::size_t> indices;
    for (const std::size_t row : rows) {
        if (row < model.shown.size()) {
            indices.push_back(model.shown[row]);
        }
    }
    std::sort(indices.begin(), indices.end());
    // A row passed twice would otherwise erase a second, unrelated word that had moved into the
    // same index.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (indices.empty()) {
        return {"Choose a word in the list first.", std::nullopt};
    }
    WorkerRequest request{WorkerRequestKind::UnlearnWords, {}};
    // Erases from the highest index down, so the smaller ones still point at their words: 6 goes
    // before 1. The items are therefore collected backwards and reversed afterwards into list
    // order.
    for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
        request.items.push_back(std::move(model.words[*index]));
        model.words.erase(model.words.begin() + static_cast<std::ptrdiff_t>(*index));
    }
    std::reverse(request.items.begin(), request.items.end());
    refresh_shown(model);
    // Built before the request is moved into the result, as it reads the request's items.
    std::string message = request.items.size() == 1
                              ? "Removed " + in_quotes(request.items.front()) + "."
                              : "Removed " + grouped_digits(request.items.size()) + " words.";
    return {std::move(message), std::move(request)};
}

WordsChange import_words(WordsModel& model, const ImportResult& result) {
    WordsChange change{import_summary_text(result), std::nullopt};
    // A refused file, or one with nothing new, still returns its summary but leaves the model
    // alone and sends no request.
    if (result.refusal != ImportRefusal::None || result.new_words.empty()) {
        return change;
    }
    // Appending everything and sorting once avoids shifting the list for each word of a large
    // import. The unique step drops words that were listed after the file was parsed.
    model.words.insert(model.words.end(), result.new_words.begin(), result.new_words.end());
    std::sort(model.words.begin(), model.words.end());
    model.words.erase(std::unique(model.words.begin(), model.words.end()), model.words.end());
    refresh_shown(model);
    change.request = WorkerRequest{WorkerRequestKind::LearnWords, result.new_words};
    return change;
}

RecentFixRow recent_fix_row(const RecentFix& fix, int local_hour, int local_minute) {
    // Each digit is taken modulo 10, so the text keeps five characters: hour 9 and minute 5 give
    // "09:05". Both numbers must not be negative, or the characters would not be digits.
    std::string time(5, '0');
    time[0] = static_cast<char>('0' + (local_hour / 10) % 10);
    time[1] = static_cast<char>('0' + local_hour % 10);
    time[2] = ':';
    time[3] = static_cast<char>('0' + (local_minute / 10) % 10);
    time[4] = static_cast<char>('0' + local_minute % 10);
    return {fix.typed, fix.fix, fix.application.empty() ? "unknown" : fix.application,
            std::move(time)};
}

WordsChange learn_fixed_word(WordsModel& model, const RecentFix& fix) {
    // The list holds lowercase words, so the typed word is lowered before it is searched for.
    std::string word = unicode::to_lower(fix.typed);
    if (word.empty()) {
        return {};
    }
    const auto at = std::lower_bound(model.words.begin(), model.words.end(), word);
    // Only the insertion depends on this test. The request goes to the worker even for a word
    // already listed, unlike in add_typed_word.
    if (at == model.words.end() || *at != word) {
        model.words.insert(at, word);
        refresh_shown(model);
    }
    // The message must be made first, because the next line moves the word away.
    std::string message = "Pellix leaves " + in_quotes(word) + " alone from now on.";
    return {std::move(message), WorkerRequest{WorkerRequestKind::LearnWords, {std::move(word)}}};
}

} // namespace pellix
