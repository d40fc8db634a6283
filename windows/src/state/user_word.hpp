// What counts as a word the user may have Pellix leave alone: one word of the
// letters a to z and apostrophes, the only words Pellix ever corrects. The
// words window's Add box and Import check typed words by it, and the
// learned-words file is read by it, so a hand-edited line that is no such
// word is skipped there as it is refused here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellix {

// Longer words are never corrected anyway.
inline constexpr std::size_t LONGEST_USER_WORD = 64;

enum class WordProblem : std::uint8_t {
    None,
    Empty,      // nothing but white space
    TwoWords,   // white space inside
    NotLetters, // a character other than a to z and the apostrophe
    NoLetter,   // apostrophes only
    TooLong,    // more than LONGEST_USER_WORD characters
};
inline constexpr std::size_t WORD_PROBLEM_COUNT = 6;

struct WordCheck {
    WordProblem problem = WordProblem::None;
    std::string word; // lowercased, when problem is None
};

// One word of ASCII letters and apostrophes, white space around it ignored.
WordCheck check_user_word(std::string_view text);

} // namespace pellix
