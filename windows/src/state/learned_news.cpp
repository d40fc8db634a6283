/*
 * Records learned-word news under one mutex and hands out copies, so a reader holds no lock while
 * using them. Both kinds of note raise the change count within the same lock as the data, so a
 * changed count means the new data is already there.
 */
#include "state/learned_news.hpp"

#include <utility>

namespace pellix {

LearnedNews learned_news;

void note_learned_by_undo(LearnedNews& news, std::string word) {
    std::lock_guard lock(news.mutex);
    news.learned_by_undo.push_back(std::move(word));
    ++news.changes;
}

void note_learned_save(LearnedNews& news, std::vector<std::string> unsaved, std::string message) {
    std::lock_guard lock(news.mutex);
    news.unsaved = std::move(unsaved);
    news.message = std::move(message);
    ++news.saves;
    ++news.changes;
}

LearnedNewsCopy copy_learned_news(const LearnedNews& news, std::size_t first_word) {
    std::lock_guard lock(news.mutex);
    LearnedNewsCopy copy{news.changes, news.saves, {}, news.unsaved, news.message};
    // A start at or past the end yields no words instead of an invalid range; with 5 words,
    // first_word 3 copies the last two.
    if (first_word < news.learned_by_undo.size()) {
        copy.learned_by_undo.assign(news.learned_by_undo.begin() +
                                        static_cast<std::ptrdiff_t>(first_word),
                                    news.learned_by_undo.end());
    }
    return copy;
}

std::uint64_t learned_news_changes(const LearnedNews& news) {
    std::lock_guard lock(news.mutex);
    return news.changes;
}

} // namespace pellix
