/*
 * Takes queued word changes through the engine and then into the learned-words file, one step per
 * call. do_learned_slice moves the front job on: engine slices first, then either a plain append
 * or a read, a sliced rewrite and a replace. finish_job ends a job, whether its write succeeded or
 * not, and pops it. The two unsaved lists in LearnedWork outlive the jobs: a failed write fills
 * them, the next job merges them into its own write, and a successful write empties them.
 */
#include "worker/learned_jobs.hpp"

#include "base/grouped_digits.hpp"
#include "state/learned_words.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace pellix {
namespace {

void add_lines(std::string& lines, std::span<const std::string> words) {
    for (const std::string& word : words) {
        lines += word;
        lines += '\n';
    }
}

// What the words window says of a write that failed.
std::string failure_message(const LearnedJob& job, std::error_code error) {
    const std::string what = job.words.size() == 1 ? "\"" + job.words.front() + "\""
                                                   : grouped_digits(job.words.size()) + " words";
    const std::string why = save_problem_text(error);
    if (job.learn) {
        return "Could not save " + what + ": " + why + ". Pellix leaves " +
               (job.words.size() == 1 ? "it" : "them") +
               " alone until it quits, and tries again at the next change.";
    }
    return "Could not take " + what + " out of learned.txt: " + why +
           ". Pellix tries again at the next change.";
}

// The earlier unsaved changes this job settles or joins, once its engine step
// is done: a word it learns is no longer an unsaved removal and the other way
// round; whatever is still unsaved goes into this write. (An unlearn job took
// the unsaved removals into its own words when it started.)
void join_unsaved(LearnedWork& work, LearnedJob& job) {
    // With "foo" and "bar" as unsaved removals, learning "foo" drops it from the list, while "bar"
    // joins this job's removals and forces a rewrite. The removal map views the strings in
    // unsaved_unlearned, so that list must stay untouched until the job ends.
    if (job.learn && !work.unsaved_unlearned.empty()) {
        const std::unordered_set<std::string> learned(job.words.begin(), job.words.end());
        std::erase_if(work.unsaved_unlearned,
                      [&](const std::string& word) { return learned.contains(word); });
        for (const std::string& word : work.unsaved_unlearned) {
            job.edit.removed.insert_or_assign(word, true);
        }
    }
    if (!job.learn && !work.unsaved_learned.empty()) {
        std::erase_if(work.unsaved_learned,
                      [&](const std::string& word) { return job.edit.removed.contains(word); });
    }
    // An append can only add lines, so a removal, new or left over, needs the whole file
    // rewritten.
    job.rewrite = !job.learn || !work.unsaved_unlearned.empty();
    std::string lines;
    add_lines(lines, work.unsaved_learned);
    // Older unsaved words go in front of the job's own; an unlearn job has none of its own, so
    // they are all it adds.
    job.lines.insert(0, lines);
}

void engine_slice(LearnedWork& work, LearnedJob& job, Engine& engine) {
    if (job.done == 0) {
        // No table grows (and rehashes every word) within a slice.
        if (job.learn) {
            reserve_learned_words(engine, job.words.size());
        } else {
            // The removal map keeps views of the words: they never move again.
            job.words.reserve(job.words.size() + work.unsaved_unlearned.size());
            job.words.insert(job.words.end(), work.unsaved_unlearned.begin(),
                             work.unsaved_unlearned.end());
            job.edit.removed.reserve(job.words.size());
        }
    }
    // A job of 20,000 words takes three slices, ending at 8,192, 16,384 and 20,000. One without
    // words falls straight through to the step change below.
    const std::size_t end = std::min(job.done + WORDS_PER_SLICE, job.words.size());
    for (; job.done < end; ++job.done) {
        std::string& word = job.words[job.done];
        word = entry_of(word);
        // A blank stays in its place for now: erasing it here would shift the later strings,
        // upsetting the done index and, in an unlearn job, the views in the removal map.
        if (word.empty()) {
            continue;
        }
        if (job.learn) {
            learn_word(engine, word);
            job.lines += word;
            job.lines += '\n';
        } else {
            unlearn_word(engine, word);
            job.edit.removed.insert_or_assign(word, true);
        }
    }
    if (job.done == job.words.size()) {
        // A learn job's removal map does not view job.words, so its blanks can go now; an unlearn
        // job keeps them until finish_job.
        if (job.learn) {
            std::erase(job.words, std::string());
        }
        join_unsaved(work, job);
        job.step = job.rewrite ? LearnedStep::Read : LearnedStep::Write;
    }
}

void finish_job(LearnedWork& work, const LearnedTarget& target, std::error_code error) {
    LearnedJob& job = work.jobs.front();
    // Copied up front, since a failed learn job moves its words into the unsaved list below.
    const std::string taught_by_undo =
        job.from_undo && !job.words.empty() ? job.words.front() : std::string();
    if (!error) {
        // The write carried both lists along with the job's own words, so its success settles them
        // too.
        work.unsaved_learned.clear();
        work.unsaved_unlearned.clear();
        if (work.failing) {
            work.failing = false;
            seam_note_learned_save(target.seam, {},
                                   "Saved the changes to your words that could not be saved "
                                   "before.");
        }
    } else if (!job.words.empty() || !work.unsaved_learned.empty() ||
               !work.unsaved_unlearned.empty()) {
        // Built before the words are moved out, because it counts or quotes them.
        std::string message = failure_message(job, error);
        if (job.learn) {
            work.unsaved_learned.insert(work.unsaved_learned.end(),
                                        std::make_move_iterator(job.words.begin()),
                                        std::make_move_iterator(job.words.end()));
        } else {
            // The job's words hold the earlier unsaved removals too; the
            // removal map's views of them are not used again.
            std::erase(job.words, std::string());
            work.unsaved_unlearned = std::move(job.words);
        }
        work.failing = true;
        seam_note_learned_save(target.seam, work.unsaved_learned, std::move(message));
    }
    // Reached after a failed write too: the engine knows the word either way.
    if (!taught_by_undo.empty()) {
        seam_note_learned_by_undo(target.seam, taught_by_undo);
    }
    // Destroys the job, so references to it end here.
    work.jobs.pop_front();
}

} // namespace

bool learned_work_pending(const LearnedWork& work) {
    return !work.jobs.empty();
}

void queue_learned_job(LearnedWork& work, const LearnedTarget& target, bool learn,
                       std::vector<std::string> words) {
    LearnedJob job;
    job.learn = learn;
    job.words = std::move(words);
    work.jobs.push_back(std::move(job));
    if (work.jobs.size() == 1) {
        do_learned_slice(work, target);
    }
}

void do_learned_slice(LearnedWork& work, const LearnedTarget& target) {
    if (work.jobs.empty()) {
        return;
    }
    LearnedJob& job = work.jobs.front();
    switch (job.step) {
    case LearnedStep::Engine:
        engine_slice(work, job, target.engine);
        return;
    case LearnedStep::Read:
        // A missing file reads as empty text and goes on; an unreadable one ends the job before
        // anything is written.
        if (std::optional<std::string> text = seam_read_learned_file(target.seam, target.file)) {
            job.edit.text = std::move(*text);
            // The replacement is written from edit.out, so the lines to add have to pass into the
            // edit here.
            job.edit.added = std::move(job.lines);
            job.step = LearnedStep::Rewrite;
        } else {
            finish_job(work, target, std::make_error_code(std::errc::io_error));
        }
        return;
    case LearnedStep::Rewrite:
        if (rewrite_some_lines(job.edit, BYTES_PER_SLICE)) {
            job.step = LearnedStep::Write;
        }
        return;
    case LearnedStep::Write:
        finish_job(work, target,
                   job.rewrite ? seam_replace_learned_file(target.seam, target.file, job.edit.out)
                               : seam_append_learned_lines(target.seam, target.file, job.lines));
        return;
    }
}

void finish_learned_work(LearnedWork& work, const LearnedTarget& target) {
    // Failed writes do not keep this loop going: finish_job pops the job regardless, and the retry
    // waits for a later job.
    while (!work.jobs.empty()) {
        do_learned_slice(work, target);
    }
}

void learn_by_undo(LearnedWork& work, const LearnedTarget& target, const std::string& word) {
    // The engine learns the word ahead of the queue. The job's own engine step learns it again in
    // turn, so a removal of the same word queued earlier does not have the last say.
    learn_word(target.engine, word);
    // Taken before the push, which makes the queue non-empty. If other jobs are waiting, the new
    // one only joins them, so the undo does not have to run all their slices.
    const bool idle = work.jobs.empty();
    LearnedJob job;
    job.from_undo = true;
    job.words = {word};
    work.jobs.push_back(std::move(job));
    if (idle) {
        finish_learned_work(work, target);
    }
}

} // namespace pellix
