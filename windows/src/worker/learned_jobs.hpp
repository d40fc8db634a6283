// Changes to the learned words, carried out a slice at a time between keys, so
// that a request of a million words never keeps the next key waiting for more
// than one slice. A job first learns or unlearns its words in the engine, a
// slice of words at a time; then writes the file: its words appended in one
// call, or, for a removal, the file read, rewritten a slice of lines at a time
// and replaced by rename. Jobs run in the order they came. What a failed write
// could not save is kept, tried again with the next write, and the words
// window is told what happened.
#pragma once

#include "pellix/engine.hpp"
#include "state/word_list_file.hpp"
#include "worker/desktop_seam.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace pellix {

inline constexpr std::size_t WORDS_PER_SLICE = 8192;
inline constexpr std::size_t BYTES_PER_SLICE = std::size_t{1} << 18;

enum class LearnedStep : std::uint8_t { Engine, Read, Rewrite, Write };

struct LearnedJob {
    bool learn = true;      // learn the words, else unlearn them
    bool from_undo = false; // one word an undo taught: the window is told once it is written
    std::vector<std::string> words;
    std::size_t done = 0; // words the engine step has handled
    LearnedStep step = LearnedStep::Engine;
    std::string lines;    // learn: the words lowercased, one a line
    bool rewrite = false; // the file is rewritten rather than appended to
    ListRewrite edit;     // removed: this job's words (unlearn) and earlier unsaved removals
};

struct LearnedWork {
    std::deque<LearnedJob> jobs;
    std::vector<std::string> unsaved_learned;   // learned, but a write of them failed
    std::vector<std::string> unsaved_unlearned; // unlearned, but still in the file
    bool failing = false;                       // the last write failed
};

struct LearnedTarget {
    Engine& engine;
    const std::filesystem::path& file;
    const DesktopSeam& seam;
};

bool learned_work_pending(const LearnedWork& work);

// Queues the words to learn or unlearn; when no other job is waiting, its
// first slice runs at once, so a request of up to WORDS_PER_SLICE words
// reaches the engine before the next key.
void queue_learned_job(LearnedWork& work, const LearnedTarget& target, bool learn,
                       std::vector<std::string> words);

// One slice of the oldest job; nothing when there is none.
void do_learned_slice(LearnedWork& work, const LearnedTarget& target);

// Every job to its end (before the worker quits).
void finish_learned_work(LearnedWork& work, const LearnedTarget& target);

// An undo taught `word` (lowercased): learned at once, saved now (or after
// the jobs before it), then listed in an open words window.
void learn_by_undo(LearnedWork& work, const LearnedTarget& target, const std::string& word);

} // namespace pellix
