// Options and modes of pellix-fix.
#include "fix_tool.hpp"

#include "explain_table.hpp"
#include "pellix/correct.hpp"
#include "pellix/languages.hpp"
#include "pellix/unicode.hpp"
#include "platform_io.hpp"
#include "text_fixer.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace pellix::fix_tool {

namespace {

// Goes to the error stream after a bad option, and to the output for --help.
constexpr std::string_view USAGE =
    "usage: pellix-fix [--layout standard|qwertz|azerty|zuro] [--learned FILE] [--stats] "
    "[--real-words]\n"
    "                  [--] [FILE...]\n"
    "       (each form also takes --languages fr,es,pt,nl,pl: the other languages written)\n"
    "       pellix-fix [--layout standard|qwertz|azerty|zuro] [--learned FILE] [--stats] --words "
    "[--] [FILE...]\n"
    "       pellix-fix [--layout standard|qwertz|azerty|zuro] [--learned FILE] [--real-words] "
    "--explain WORD...\n"
    "         (\"my credit cadr\": the last word, after the words before it)\n"
    "       pellix-fix --caution-rules\n"
    "  (each form also takes --spelling VARIETY: american, the default, british,\n"
    "  british-oxford or canadian)\n"
    "  --real-words: with the real-word step, which Pellix.exe leaves off (a known\n"
    "  word one slip from a word the words before make far more likely becomes it)\n";

enum class Mode { Text, Words, Explain, CautionRules, Help };

// The defaults are what a run without options uses. Parsing overwrites single values, so the last
// one given counts, while languages, learned files and inputs add up.
struct Options {
    Mode mode = Mode::Text;
    LayoutId layout = LayoutId::Standard;
    LanguageSet languages = NO_LANGUAGES;
    StandardBoard board = qwerty_board(); // of the standard layout
    EnglishSpelling spelling = EnglishSpelling::American;
    bool stats = false;
    bool real_words = false;
    std::vector<std::string> learned_files;
    std::vector<std::string> inputs; // files, or the words of --explain
};

// The parsed options, or nothing after writing why they are bad.
std::optional<Options> parse_options(std::span<const std::string> arguments, std::ostream& err) {
    Options options;
    // Writes the reason and the usage, then returns nullopt so that each failing branch can report
    // and leave in one return statement.
    auto bad = [&](std::string_view why) {
        err << "pellix-fix: " << why << '\n' << USAGE;
        return std::nullopt;
    };
    // Kept so that an --explain after --words can be refused. The other way round, --words is
    // simply one of the words to explain.
    bool words = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Everything after the two dashes is an input, even if it starts with a dash. Inputs
        // already collected stay: "a.txt -- --stats" gives a.txt and --stats.
        if (argument == "--") {
            options.inputs.insert(options.inputs.end(), arguments.begin() + i + 1, arguments.end());
            break;
        }
        // Takes all the remaining arguments as words, so options have to come before it.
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
        if (argument == "--languages") {
            if (i + 1 >= arguments.size()) {
                return bad(argument + " needs a value");
            }
            std::string_view codes = arguments[++i];
            // Takes one code a turn. "fr,es" gives "fr" and leaves "es"; that has no comma, so it
            // is taken whole and the rest becomes empty, which ends the loop. An empty value adds
            // no language.
            while (!codes.empty()) {
                const std::size_t comma = codes.find(',');
                const std::string_view code = codes.substr(0, comma);
                const std::optional<Language> language = language_coded(code);
                if (!language) {
                    return bad("unknown language '" + std::string(code) + "'");
                }
                // Each language is one bit, so naming it twice changes nothing, and a second
                // --languages adds to the first.
                options.languages |= language_bit(*language);
                codes =
                    comma == std::string_view::npos ? std::string_view() : codes.substr(comma + 1);
            }
            continue;
        }

        if (argument == "--spelling") {
            if (i + 1 >= arguments.size()) {
                return bad(argument + " needs a value");
            }
            const std::string& value = arguments[++i];
            const std::optional<EnglishSpelling> spelling = english_spelling_named(value);
            if (!spelling) {
                return bad("unknown spelling '" + value + "'");
            }
            options.spelling = *spelling;
        } else if (argument == "--layout" || argument == "--learned") {
            if (i + 1 >= arguments.size()) {
                return bad(argument + " needs a value");
            }
            const std::string& value = arguments[++i];
            if (argument == "--learned") {
                options.learned_files.push_back(value);
            } else if (value == "standard") {
                options.layout = LayoutId::Standard;
            } else if (value == "qwertz") {
                // German: y and z change places.
                options.layout = LayoutId::Standard;
                // The result is dereferenced without a check, so an edit to these rows must keep
                // them in a form that standard_board accepts.
                options.board = *standard_board("qwertzuiop", "asdfghjkl", " yxcvbnm");
            } else if (value == "azerty") {
                // French: a and q, z and w change places, m is right of l.
                options.layout = LayoutId::Standard;
                options.board = *standard_board("azertyuiop", "qsdfghjklm", " wxcvbn");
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
        } else if (argument == "--real-words") {
            options.real_words = true;
        } else if (argument == "--caution-rules") {
            // Returns at once, so arguments after this one are not looked at, while a bad one
            // before it has already failed. The same goes for --help.
            options.mode = Mode::CautionRules;
            return options;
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

// A failed call does not have to set errno. Zero gets its own text, because the system's message
// for zero would read like success.
std::string system_reason(int error) {
    return error == 0 ? "unknown error" : std::generic_category().message(error);
}

// The inputs named on the command line; "-" is standard input, whose text
// is read once (a second "-" finds it at its end, as with other filters).
class Inputs {
public:
    // Only a reference is kept, so the reader passed in must outlive this object.
    explicit Inputs(const StandardInput& standard_input) : standard_input_(standard_input) {}

    // Failure is reported in the result's error text; an empty error means that the read
    // succeeded, even if the text is empty.
    InputText read(const std::string& name) {
        if (name == "-") {
            if (standard_input_read_) {
                return {};
            }
            standard_input_read_ = true;
            return standard_input_();
        }
        // Cleared so that an old error number is not reported as the reason when opening fails.
        errno = 0;
        // Going through u8string makes the path read the bytes as UTF-8, not in the platform's own
        // narrow encoding.
        std::FILE* file =
            open_for_reading(std::filesystem::path(std::u8string(name.begin(), name.end())));
        if (file == nullptr) {
            return {{}, system_reason(errno)};
        }
        InputText input = read_stream(file);
        std::fclose(file);
        return input;
    }

private:
    const StandardInput& standard_input_;
    bool standard_input_read_ = false;
};

// --words: one word a line, typed where no text can be read.
std::string fix_word_lines(const Engine& engine, std::string_view text, FixCounts& counts) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view word = text.substr(0, end);
        // A last line without a newline gets none in the output either.
        std::string_view ending = end == std::string_view::npos ? "" : "\n";
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The carriage return must not reach the engine as part of the word. "teh\r\n" is split
        // into "teh" and "\r\n"; a final "teh\r" keeps its lone "\r".
        if (word.ends_with('\r')) {
            word.remove_suffix(1);
            ending = end == std::string_view::npos ? "\r" : "\r\n";
        }
        // Only the engine call is timed, not the splitting or copying.
        const auto start = std::chrono::steady_clock::now();
        const std::optional<std::string> fix = correct_word(engine, word, std::nullopt, false);
        const auto stop = std::chrono::steady_clock::now();
        counts.engine_microseconds +=
            std::chrono::duration<double, std::micro>(stop - start).count();
        // Empty lines count as words seen too, and so enter the mean.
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

// With no words seen the mean is set to zero, since dividing by the count would give NaN.
void write_stats(std::ostream& err, const FixCounts& counts) {
    const double mean = counts.words_seen == 0
                            ? 0.0
                            : counts.engine_microseconds / static_cast<double>(counts.words_seen);
    // Formatting in a separate stream keeps the fixed notation and precision from staying set on
    // the caller's stream.
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    line << "words seen: " << counts.words_seen << "\nwords changed: " << counts.words_changed
         << "\nmean microseconds per word: " << mean << '\n';
    err << line.str();
}

} // namespace

// Reads until fread returns less than a full buffer, which means the end or an error. 70000 bytes
// take two reads, of 65536 and 4464; exactly 65536 bytes take a second read of zero. Text read
// before an error stays in the result beside the error.
InputText read_stream(std::FILE* stream) {
    InputText input;
    std::array<char, 65536> buffer{};
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stream);
        input.text.append(buffer.data(), got);
        if (got < buffer.size()) {
            if (std::ferror(stream) != 0) {
                input.error = system_reason(errno);
            }
            return input;
        }
    }
}

// Parses the options, answers the modes that need no engine, then sets up the engine, learns the
// extra words and runs the mode. Corrected text goes to out; messages and statistics go to err, so
// that they don't mix with it.
int run_fix_tool(std::span<const std::string> arguments, const StandardInput& standard_input,
                 std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = parse_options(arguments, err);
    if (!options) {
        return EXIT_BAD_OPTIONS;
    }
    if (options->mode == Mode::Help) {
        out << USAGE;
        return 0;
    }
    if (options->mode == Mode::CautionRules) {
        write_caution_rules(out);
        return 0;
    }
    // One object serves both the learned files and the texts, so standard input used for --learned
    // is already spent when the texts are read.
    Inputs inputs(standard_input);
    // Reports a failed read here, so callers only have to return the exit code.
    auto read = [&](const std::string& name) -> std::optional<std::string> {
        InputText input = inputs.read(name);
        if (!input.error.empty()) {
            err << "pellix-fix: cannot read " << (name == "-" ? "standard input" : name) << ": "
                << input.error << '\n';
            return std::nullopt;
        }
        return std::move(input.text);
    };
    Engine engine = Engine::build(embedded_lexicon_text(), embedded_edit_cost_text());
    set_layout(engine, options->layout);
    set_languages(engine, options->languages);
    set_real_word_step(engine, options->real_words);
    set_standard_board(engine, options->board);
    set_spelling(engine, options->spelling);
    for (const std::string& name : options->learned_files) {
        const std::optional<std::string> text = read(name);
        if (!text) {
            return EXIT_IO_FAILURE;
        }
        learn_words(engine, *text);
    }

    FixCounts counts;
    if (options->mode == Mode::Explain) {
        for (const std::string& word : options->inputs) {
            write_explanation(out, engine, word);
        }
    } else {
        std::vector<std::string> texts;
        // Without any input names the tool reads standard input, as a filter does.
        const std::vector<std::string> names =
            options->inputs.empty() ? std::vector<std::string>{"-"} : options->inputs;
        // All texts are read before the first is corrected, so an unreadable file ends the run
        // before any corrected text is written.
        for (const std::string& name : names) {
            std::optional<std::string> text = read(name);
            if (!text) {
                return EXIT_IO_FAILURE;
            }
            texts.push_back(std::move(*text));
        }
        // The counts run on across all the texts, so the statistics cover the whole run.
        for (const std::string& text : texts) {
            out << (options->mode == Mode::Words ? fix_word_lines(engine, text, counts)
                                                 : fix_text(engine, text, counts));
        }
    }
    // Buffered output may fail only when flushed, so success is judged after the flush. The stream
    // also remembers earlier failed writes; for those errno may be zero here, and the reason then
    // reads "unknown error".
    errno = 0;
    out.flush();
    if (!out) {
        // Saved first, because writing the message could itself change errno.
        const int error = errno;
        err << "pellix-fix: cannot write the output: " << system_reason(error) << '\n';
        return EXIT_IO_FAILURE;
    }
    if (options->stats) {
        write_stats(err, counts);
    }
    return 0;
}

} // namespace pellix::fix_tool
