#include "window/user_words.hpp"

#include "base/text_file.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace pellix {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool has_white_space(std::string_view text) {
    while (!text.empty()) {
        const unicode::Decoded decoded = unicode::decode_utf8(text);
        if (decoded.valid && unicode::is_white_space(decoded.code_point)) {
            return true;
        }
        text.remove_prefix(decoded.length);
    }
    return false;
}

// "1 word", "2 words".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

WordCheck check_user_word(std::string_view text) {
    const std::string_view word =
        unicode::is_valid_utf8(text) ? unicode::trim_white_space(text) : text;
    if (word.empty()) {
        return {WordProblem::Empty, {}};
    }
    if (unicode::is_valid_utf8(word) && has_white_space(word)) {
        return {WordProblem::TwoWords, {}};
    }
    if (!std::all_of(word.begin(), word.end(),
                     [](char c) { return is_ascii_letter(c) || c == '\''; })) {
        return {WordProblem::NotLetters, {}};
    }
    if (std::none_of(word.begin(), word.end(), is_ascii_letter)) {
        return {WordProblem::NoLetter, {}};
    }
    if (word.size() > LONGEST_USER_WORD) {
        return {WordProblem::TooLong, {}};
    }
    return {WordProblem::None, unicode::to_lower(word)};
}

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

ImportResult parse_import(std::string_view bytes, std::span<const std::string> known) {
    ImportResult result;
    if (bytes.find('\0') != std::string_view::npos) {
        result.refusal = ImportRefusal::Binary;
        return result;
    }
    std::unordered_set<std::string> seen;
    std::string_view rest = without_byte_order_mark(bytes);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!unicode::is_valid_utf8(line)) {
            ++result.not_utf8;
            continue;
        }
        if (unicode::trim_white_space(line).empty()) {
            continue; // a blank line is no word and no fault
        }
        WordCheck check = check_user_word(line);
        switch (check.problem) {
        case WordProblem::None:
            break;
        case WordProblem::TooLong:
            ++result.too_long;
            continue;
        default:
            ++result.not_a_word;
            continue;
        }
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
                       std::to_string(result.already_there) +
                       (result.already_there == 1 ? " was" : " were") + " already there";
    const std::size_t skipped = result.not_utf8 + result.not_a_word + result.too_long;
    if (skipped > 0) {
        std::vector<std::string> why;
        if (result.not_utf8 > 0) {
            why.push_back(std::to_string(result.not_utf8) + " not UTF-8 text");
        }
        if (result.not_a_word > 0) {
            why.push_back(std::to_string(result.not_a_word) + " not a single word");
        }
        if (result.too_long > 0) {
            why.push_back(std::to_string(result.too_long) + " too long");
        }
        text += "; " + counted(skipped, "line", "lines") + " skipped (";
        for (std::size_t i = 0; i < why.size(); ++i) {
            text += (i > 0 ? ", " : "") + why[i];
        }
        text += ")";
    }
    return text + ".";
}

std::string export_text(std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words) {
        text += word;
        text += '\n';
    }
    return text;
}

} // namespace pellix
