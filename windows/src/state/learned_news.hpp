// What the worker tells the words window about the learned words while it
// runs: each word an undo taught (so an open window lists it, and Add then
// finds it there), the words the file still lacks because a write failed, and
// what the window should say about that. The worker writes, the UI thread
// reads; a small record under one lock is all they share.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace pellix {

struct LearnedNews {
    mutable std::mutex mutex;
    std::uint64_t changes = 0;                // goes up with every change
    std::uint64_t saves = 0;                  // goes up with every note_learned_save
    std::vector<std::string> learned_by_undo; // this run's, in order, each once written
    std::vector<std::string> unsaved;         // learned, but not in the file
    std::string message;                      // the last failed write, or that it was mended
};

struct LearnedNewsCopy {
    std::uint64_t changes = 0;
    std::uint64_t saves = 0;
    std::vector<std::string> learned_by_undo; // from `first_word` on
    std::vector<std::string> unsaved;
    std::string message;
};

void note_learned_by_undo(LearnedNews& news, std::string word);

// After a write of the file: the words it still lacks, and the message (empty
// when there is nothing to say).
void note_learned_save(LearnedNews& news, std::vector<std::string> unsaved, std::string message);

// A copy, with the words learned by undo from the `first_word`-th on.
LearnedNewsCopy copy_learned_news(const LearnedNews& news, std::size_t first_word);

std::uint64_t learned_news_changes(const LearnedNews& news);

// The program's record.
extern LearnedNews learned_news;

} // namespace pellix
