// The entry point for a finished word exactly as typed: which words may be
// touched at all (their letters, their case, text around them that looks like
// program code), the decision on the lowercase form, and the capital letters
// of the result (the word's own, the pronoun I, the start of a sentence).
#include "pellix/correct.hpp"
#include "pellix/languages.hpp"

#include "pellix/word_characters.hpp"

#include <algorithm>

namespace pellix {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_upper(char c) {
    return c >= 'A' && c <= 'Z';
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char ascii_lower(char c) {
    return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII letters and apostrophes, starting and ending with a letter: digits,
// hyphens, accented letters and the typographic apostrophe all keep a word as
// typed. A final apostrophe is a plural possessive (the students'), an elided
// ending (comin') or a closing quote, none of which a fix may drop.
bool has_word_shape(std::string_view word) {
    return !word.empty() && is_ascii_letter(word.front()) && word.back() != '\'' &&
           std::all_of(word.begin(), word.end(),
                       [](char c) { return is_ascii_letter(c) || c == '\''; });
}

// The word continues a name written without spaces: the text before it ends
// in one of the joining characters of addresses, paths and file names.
bool joined_to_name(std::string_view context) {
    return !context.empty() && joins_name_parts(static_cast<unsigned char>(context.back()));
}

// Text that reads like program code: a code character on the current line,
// or an unclosed fence of three backquotes anywhere before.
bool looks_like_code(std::string_view context) {
    const std::size_t line_end = context.rfind('\n');
    const std::string_view last_line =
        line_end == std::string_view::npos ? context : context.substr(line_end + 1);
    if (last_line.find_first_of("_`<>;{=}") != std::string_view::npos) {
        return true;
    }
    std::size_t fences = 0;
    for (std::size_t at = context.find("```"); at != std::string_view::npos;
         at = context.find("```", at + 3)) {
        ++fences;
    }
    return fences % 2 == 1;
}

enum class CasePattern { Lower, Capitalised, Other };

CasePattern case_pattern(std::string_view word) {
    const bool later_upper = std::any_of(word.begin() + 1, word.end(), is_ascii_upper);
    if (later_upper) {
        return CasePattern::Other;
    }
    return is_ascii_upper(word.front()) ? CasePattern::Capitalised : CasePattern::Lower;
}

void capitalise(std::string& text) {
    if (!text.empty()) {
        text.front() = ascii_upper(text.front());
    }
}

} // namespace

std::optional<std::string> correct_word(const Engine& engine, std::string_view word,
                                        std::optional<std::string_view> context,
                                        bool at_sentence_start, char32_t ended_by) {
    if (!has_word_shape(word)) {
        return std::nullopt;
    }
    if (context && (joined_to_name(*context) || looks_like_code(*context))) {
        return std::nullopt;
    }
    const CasePattern pattern = case_pattern(word);
    if (pattern == CasePattern::Other) {
        return std::nullopt;
    }
    const bool capitalised = pattern == CasePattern::Capitalised;
    const bool sentence_start = context.has_value() && at_sentence_start;

    std::optional<std::string> fix;
    // A capital letter inside a sentence marks a name: it is left as typed,
    // as is a name of a language the user writes in at a sentence start.
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
    if (!capitalised || (sentence_start && !is_chosen_language_name(engine, lower))) {
        const std::optional<WordsBefore> before = context ? words_before(*context) : std::nullopt;
        const FixDecision decision =
            find_fix_explained(engine, lower, true, before ? &*before : nullptr);
        if (caution(engine, lower, capitalised, decision, context) == Caution::None) {
            fix = written_fix(decision);
        }
    }
    if (capitalised && fix) {
        capitalise(*fix);
    }

    std::optional<std::string> result = fix;
    if (context) {
        std::string text = fix ? *fix : std::string(word);
        // An i that a period ends is a letter of an abbreviation (i.e.), not
        // the pronoun.
        const bool pronoun = (text == "i" && ended_by != U'.') || text.starts_with("i'");
        if (pronoun || sentence_start) {
            capitalise(text);
        }
        result = std::move(text);
    }
    if (result && *result == word) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> correct_word_in_context(const Engine& engine, std::string_view word,
                                                   std::optional<std::string_view> context,
                                                   char32_t ended_by) {
    return correct_word(engine, word, context, is_sentence_start(context), ended_by);
}

} // namespace pellix
