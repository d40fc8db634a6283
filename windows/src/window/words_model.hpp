// What the "Your words and apps" window holds and decides, without Win32: the
// learned words (sorted) and the ones its filter shows, what Add, Remove and
// Import do to them and which request each sends to the worker, the rows of
// the recent fixes.
#pragma once

#include "input/worker_request.hpp"
#include "state/recent_fixes.hpp"
#include "window/user_words.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

struct WordsModel {
    std::vector<std::string> words; // sorted, each once
    std::string filter;             // lowercased; empty shows every word
    std::vector<std::size_t> shown; // indices into `words` that the filter shows, in order
};

// `words`: a sorted_list_entries result.
WordsModel make_words_model(std::vector<std::string> words);

// Words learned elsewhere (by undo while the window is open, or learned but
// not saved) put into the list; false when every one was there.
bool merge_learned_words(WordsModel& model, std::span<const std::string> words);

// Shows the words that contain the filter (compared lowercased).
void set_filter(WordsModel& model, std::string_view filter);

struct WordsChange {
    std::string message;                  // the line under the box
    std::optional<WorkerRequest> request; // for the worker, when the list changed
};

// The typed word, checked: a problem, a word already listed, or the word added.
WordsChange add_typed_word(WordsModel& model, std::string_view typed);

// The shown rows (indices into `shown`; any order, out-of-range ones ignored)
// taken out of the list.
WordsChange remove_shown_rows(WordsModel& model, std::span<const std::size_t> rows);

// The new words of an import added; the message is import_summary_text.
WordsChange import_words(WordsModel& model, const ImportResult& result);

// The four cells of a recent fix's row: typed word, fix, application, time
// ("14:05", from the local hour and minute the caller worked out).
struct RecentFixRow {
    std::string typed, fix, application, time;
};
RecentFixRow recent_fix_row(const RecentFix& fix, int local_hour, int local_minute);

// "Never fix this again" on a fix: its typed word learned (and listed).
WordsChange learn_fixed_word(WordsModel& model, const RecentFix& fix);

} // namespace pellix
