// Word tracking for pellix-fix. A word grows by letters (ASCII, or Alphabetic
// from U+00AA on) and by apostrophes after its first letter; one of the seven
// separators ends it and asks for a correction; anything else (digits,
// punctuation, a line end, which is Enter, control characters, bytes that are
// not UTF-8) ends it silently. A word whose text is glued to a digit, a letter
// or an apostrophe before it is the tail of a longer token and stays as typed.
#include "text_fixer.hpp"

#include "pellix/correct.hpp"
#include "pellix/unicode.hpp"
#include "pellix/word_characters.hpp"

#include <chrono>
#include <optional>

namespace pellix::fix_tool {

namespace {

// The engine's answer for the word that ends `out` at `word_start`; replaces
// the word in `out` when there is one.
void attempt_correction(const Engine& engine, std::string& out, std::size_t word_start,
                        char32_t ended_by, FixCounts& counts) {
    const std::string_view before = std::string_view(out).substr(0, word_start);
    if (ends_inside_token(before)) {
        return;
    }
    const std::string word = out.substr(word_start);
    const auto start = std::chrono::steady_clock::now();
    const std::string context = last_utf16_units(before, CONTEXT_UTF16_UNITS);
    const std::optional<std::string> fix = correct_word_in_context(engine, word, context, ended_by);
    const auto end = std::chrono::steady_clock::now();
    counts.engine_microseconds += std::chrono::duration<double, std::micro>(end - start).count();
    ++counts.words_seen;
    if (fix) {
        ++counts.words_changed;
        out.resize(word_start);
        out += *fix;
    }
}

} // namespace

std::string fix_text(const Engine& engine, std::string_view text, FixCounts& counts) {
    std::string out;
    out.reserve(text.size());
    constexpr std::size_t NO_WORD = std::string::npos;
    std::size_t word_start = NO_WORD; // where the current word begins in `out`
    std::size_t at = 0;
    while (at < text.size()) {
        const unicode::Decoded c = unicode::decode_utf8(text.substr(at));
        const std::string_view bytes = text.substr(at, c.length);
        at += c.length;
        // A byte that is not UTF-8 ends the word, as any other non-letter.
        const WordStep step =
            c.valid ? word_step(word_start != NO_WORD, c.code_point) : WordStep::End;
        if (step == WordStep::Grow) {
            if (word_start == NO_WORD) {
                word_start = out.size();
            }
        } else {
            if (step == WordStep::Attempt) {
                attempt_correction(engine, out, word_start, c.code_point, counts);
            }
            word_start = NO_WORD;
        }
        out += bytes;
    }
    return out;
}

} // namespace pellix::fix_tool
