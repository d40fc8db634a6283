/*
 * Sorts the lines of an imported text file into new words, words already there and skipped lines,
 * and words the outcome for the user. read_import_file guards the size and the reading,
 * parse_import does the sorting, and import_summary_text turns the resulting counts into one
 * sentence. The export side joins words into text and tells whether a chosen target is the learned
 * file itself.
 */
#include "window/user_words.hpp"

#include "base/grouped_digits.hpp"
#include "base/text_file.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace pellix {

namespace {

// "1 word", "2 words", "1,000 words".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return grouped_digits(count) + " " + std::string(count == 1 ? one : many);
}

// How the summary names lines skipped for each problem, after their count:
// the Add box's reason, shortened.
std::string_view skipped_because(WordProblem problem) {
    switch (problem) {
    case WordProblem::TwoWords:
        return "with a space inside";
    case WordProblem::NotLetters:
        return "with a character other than a to z and the apostrophe";
    case WordProblem::NoLetter:
        return "without a letter";
    case WordProblem::TooLong:
        return "longer than 64 letters";
    // These two need no text: parse_import never counts None, and it passes over blank lines
    // before the word check.
    case WordProblem::None:
    case WordProblem::Empty:
        break;
    }
    return {};
}

} // namespace

std::string_view word_problem_text(WordProblem problem) {
    switch (problem) {
    case WordProblem::None:
        return {};
    case WordProblem::Empty:
        return "Type a word first.";
    case WordProblem::TwoWords:
        return "Type one word at a time, without spaces.";
    case WordProblem::NotLetters:
        return "Use only the letters a to z and apostrophes.";
    case WordProblem::NoLetter:
        return "A word needs at least one letter.";
    case WordProblem::TooLong:
        return "That word is too long: 64 letters at most.";
    }
    return {};
}

// `known` must be sorted by std::string's own order, because it is searched by halves. Each line
// that is not blank lands in exactly one place: not_utf8, refused, already_there or new_words,
// which keeps the file's order.
ImportResult parse_import(std::string_view bytes, std::span<const std::string> known) {
    ImportResult result;
    // One zero byte anywhere refuses the whole file before a line is counted. UTF-16 text with
    // plain Latin letters ends here too, as half of each such letter is zero.
    if (bytes.find('\0') != std::string_view::npos) {
        result.refusal = ImportRefusal::Binary;
        return result;
    }
    std::unordered_set<std::string> seen;
    std::string_view rest = without_byte_order_mark(bytes);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A last line without a newline is still read, and a newline at the very end adds no empty
        // line after it.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!unicode::is_valid_utf8(line)) {
            ++result.not_utf8;
            continue;
        }
        if (unicode::trim_white_space(line).empty()) {
            continue; // a blank line is no word and no fault
        }
        WordCheck check = check_user_word(line);
        if (check.problem != WordProblem::None) {
            // The problem's enum value is the index here, and import_summary_text casts the index
            // back.
            ++result.refused[static_cast<std::size_t>(check.problem)];
            continue;
        }
        // Repeats within the file count as already there. With dog known, lines that check out as
        // cat, cat, dog give one new word and an already_there of 2. The set keeps its own copy,
        // so the word can still be moved below.
        if (std::binary_search(known.begin(), known.end(), check.word) ||
            !seen.insert(check.word).second) {
            ++result.already_there;
            continue;
        }
        result.new_words.push_back(std::move(check.word));
    }
    return result;
}

ImportResult read_import_file(const std::filesystem::path& file,
                              std::span<const std::string> known) {
    ImportResult refused;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        refused.refusal = ImportRefusal::Unreadable;
        return refused;
    }
    // Checked before reading, so an oversized file is not loaded into memory; a file of exactly
    // the limit passes.
    if (size > LARGEST_IMPORT_BYTES) {
        refused.refusal = ImportRefusal::TooLarge;
        return refused;
    }
    const std::optional<std::string> bytes = try_read_file(file);
    if (!bytes) {
        refused.refusal = ImportRefusal::Unreadable;
        return refused;
    }
    return parse_import(*bytes, known);
}

// A refusal is the whole message and the counts are ignored. Otherwise 2 new words, 1 known, 3
// lines not UTF-8 and 1 too long give "Added 2 words; 1 was already there; 4 lines skipped (3 not
// UTF-8 text, 1 longer than 64 letters)."
std::string import_summary_text(const ImportResult& result) {
    switch (result.refusal) {
    case ImportRefusal::Unreadable:
        return "Nothing imported: the file could not be read.";
    case ImportRefusal::TooLarge:
        return "Nothing imported: the file is larger than 64 MB.";
    case ImportRefusal::Binary:
        return "Nothing imported: the file is not a text file.";
    case ImportRefusal::None:
        break;
    }
    std::string text = "Added " + counted(result.new_words.size(), "word", "words") + "; " +
                       grouped_digits(result.already_there) +
                       (result.already_there == 1 ? " was" : " were") + " already there";
    std::vector<std::string> why;
    std::size_t skipped = result.not_utf8;
    if (result.not_utf8 > 0) {
        why.push_back(grouped_digits(result.not_utf8) + " not UTF-8 text");
    }
    for (std::size_t problem = 0; problem < result.refused.size(); ++problem) {
        const std::size_t count = result.refused[problem];
        if (count > 0) {
            skipped += count;
            why.push_back(grouped_digits(count) + " " +
                          std::string(skipped_because(static_cast<WordProblem>(problem))));
        }
    }
    if (skipped > 0) {
        text += "; " + counted(skipped, "line", "lines") + " skipped (";
        for (std::size_t i = 0; i < why.size(); ++i) {
            text += (i > 0 ? ", " : "") + why[i];
        }
        text += ")";
    }
    return text + ".";
}

bool is_learned_file(const std::filesystem::path& target, const std::filesystem::path& learned) {
    std::error_code error;
    // The file system is asked first, which also recognises one file reached through a link or
    // another path. It cannot confirm a match for a file that does not exist yet, so the paths are
    // then compared as text.
    if (std::filesystem::equivalent(target, learned, error) && !error) {
        return true;
    }
    const auto folded = [](const std::filesystem::path& path) {
        std::error_code ignored;
        // The weakly canonical form accepts a path whose last parts do not exist, and the generic
        // form gives both sides the same separators.
        const std::u8string utf8 =
            std::filesystem::weakly_canonical(path, ignored).generic_u8string();
        std::string text(reinterpret_cast<const char*>(utf8.data()), utf8.size());
        // Only A to Z are folded, so Words.TXT matches words.txt, while letters outside ASCII must
        // match exactly; their UTF-8 bytes pass through unchanged.
        std::transform(text.begin(), text.end(), text.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        return text;
    };
    return folded(target) == folded(learned);
}

// Every word, the last included, ends in a newline, the separator parse_import splits at; no words
// give an empty text.
std::string export_text(std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words) {
        text += word;
        text += '\n';
    }
    return text;
}

} // namespace pellix
