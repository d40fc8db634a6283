// Options and modes of pellix-fix.
#include "fix_tool.hpp"

#include "explain_table.hpp"
#include "pellix/correct.hpp"
#include "pellix/unicode.hpp"
#include "text_fixer.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace pellix::fix_tool {

namespace {

constexpr std::string_view USAGE =
    "usage: pellix-fix [--layout standard|zuro] [--learned FILE] [--stats] [FILE...]\n"
    "       pellix-fix [--layout standard|zuro] [--learned FILE] [--stats] --words [FILE...]\n"
    "       pellix-fix [--layout standard|zuro] [--learned FILE] --explain WORD...\n";

enum class Mode { Text, Words, Explain, Help };

struct Options {
    Mode mode = Mode::Text;
    LayoutId layout = LayoutId::Standard;
    bool stats = false;
    std::vector<std::string> learned_files;
    std::vector<std::string> inputs; // files, or the words of --explain
};

// The parsed options, or nothing after writing why they are bad.
std::optional<Options> parse_options(std::span<const std::string> arguments, std::ostream& err) {
    Options options;
    auto bad = [&](std::string_view why) {
        err << "pellix-fix: " << why << '\n' << USAGE;
        return std::nullopt;
    };
    bool words = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            options.inputs.insert(options.inputs.end(), arguments.begin() + i + 1, arguments.end());
            break;
        }
        if (argument == "--explain") {
            if (words || !options.inputs.empty()) {
                return bad("--explain takes words, not files or --words");
            }
            options.mode = Mode::Explain;
            options.inputs.assign(arguments.begin() + i + 1, arguments.end());
            if (options.inputs.empty()) {
                return bad("--explain needs at least one word");
            }
            break;
        }
        if (argument == "--layout" || argument == "--learned") {
            if (i + 1 >= arguments.size()) {
                return bad(argument + " needs a value");
            }
            const std::string& value = arguments[++i];
            if (argument == "--learned") {
                options.learned_files.push_back(value);
            } else if (value == "standard") {
                options.layout = LayoutId::Standard;
            } else if (value == "zuro") {
                options.layout = LayoutId::Zuro;
            } else {
                return bad("unknown layout '" + value + "'");
            }
        } else if (argument == "--words") {
            words = true;
            options.mode = Mode::Words;
        } else if (argument == "--stats") {
            options.stats = true;
        } else if (argument == "--help" || argument == "-h") {
            options.mode = Mode::Help;
            return options;
        } else if (argument.size() > 1 && argument.front() == '-') {
            return bad("unknown option '" + argument + "'");
        } else {
            options.inputs.push_back(argument);
        }
    }
    return options;
}

std::optional<std::string> read_file(const std::string& name) {
    std::ifstream file(std::filesystem::path(std::u8string(name.begin(), name.end())),
                       std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    return text;
}

// Each line of a learned-words file, trimmed, is a word to leave alone; a
// file that is not UTF-8 teaches nothing, as in the program.
void learn_words(Engine& engine, std::string_view text) {
    if (!unicode::is_valid_utf8(text)) {
        return;
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::string_view word = unicode::trim_white_space(line);
        if (!word.empty()) {
            learn_word(engine, word);
        }
    }
}

// --words: one word a line, typed where no text can be read.
std::string fix_word_lines(const Engine& engine, std::string_view text, FixCounts& counts) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view word = text.substr(0, end);
        std::string_view ending = end == std::string_view::npos ? "" : "\n";
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (word.ends_with('\r')) {
            word.remove_suffix(1);
            ending = end == std::string_view::npos ? "\r" : "\r\n";
        }
        const auto start = std::chrono::steady_clock::now();
        const std::optional<std::string> fix = correct_word(engine, word, std::nullopt, false);
        const auto stop = std::chrono::steady_clock::now();
        counts.engine_microseconds +=
            std::chrono::duration<double, std::micro>(stop - start).count();
        ++counts.words_seen;
        if (fix) {
            ++counts.words_changed;
            out += *fix;
        } else {
            out += word;
        }
        out += ending;
    }
    return out;
}

void write_stats(std::ostream& err, const FixCounts& counts) {
    const double mean = counts.words_seen == 0
                            ? 0.0
                            : counts.engine_microseconds / static_cast<double>(counts.words_seen);
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    line << "words seen: " << counts.words_seen << "\nwords changed: " << counts.words_changed
         << "\nmean microseconds per word: " << mean << '\n';
    err << line.str();
}

} // namespace

int run_fix_tool(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    const std::optional<Options> options = parse_options(arguments, err);
    if (!options) {
        return EXIT_BAD_OPTIONS;
    }
    if (options->mode == Mode::Help) {
        out << USAGE;
        return 0;
    }
    Engine engine = Engine::build(embedded_lexicon_text(), embedded_edit_cost_text());
    set_layout(engine, options->layout);
    for (const std::string& name : options->learned_files) {
        const std::optional<std::string> text = read_file(name);
        if (!text) {
            err << "pellix-fix: cannot read " << name << '\n';
            return EXIT_UNREADABLE_FILE;
        }
        learn_words(engine, *text);
    }

    if (options->mode == Mode::Explain) {
        for (const std::string& word : options->inputs) {
            write_explanation(out, engine, word);
        }
        return 0;
    }

    std::vector<std::string> texts;
    if (options->inputs.empty()) {
        texts.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    for (const std::string& name : options->inputs) {
        std::optional<std::string> text = read_file(name);
        if (!text) {
            err << "pellix-fix: cannot read " << name << '\n';
            return EXIT_UNREADABLE_FILE;
        }
        texts.push_back(std::move(*text));
    }
    FixCounts counts;
    for (const std::string& text : texts) {
        out << (options->mode == Mode::Words ? fix_word_lines(engine, text, counts)
                                             : fix_text(engine, text, counts));
    }
    out.flush();
    if (options->stats) {
        write_stats(err, counts);
    }
    return 0;
}

} // namespace pellix::fix_tool
