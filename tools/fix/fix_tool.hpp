// pellix-fix, the engine's command-line front end:
//
//   pellix-fix [--layout standard|qwertz|azerty|zuro] [--spelling VARIETY] [--learned FILE]
//              [--stats] [FILE...]
//     writes the text of the files (or of standard input) with the corrections
//     Pellix would make while it is typed;
//   pellix-fix ... --words [FILE...]
//     takes each line as one word typed where no text can be read and writes
//     its replacement, or the line unchanged;
//   pellix-fix ... --explain WORD...
//     writes the ranking of each word and the step that decided it; a WORD
//     with spaces ("my credit cadr") is its last word after the words before
//     it, with each contender's context gain and whether the context changed
//     the decision.
//
// --stats writes the number of words seen and changed and the mean engine
// time per word to standard error. A FILE of "-" is standard input; "--" ends
// the options. Exit status 0; 2 for bad options; 1 when an input cannot be
// read or the output cannot be written (with the system's reason).
#pragma once

#include <cstdio>
#include <functional>
#include <ostream>
#include <span>
#include <string>

namespace pellix::fix_tool {

inline constexpr int EXIT_BAD_OPTIONS = 2;
inline constexpr int EXIT_IO_FAILURE = 1;

// A whole input, or why it could not be read.
struct InputText {
    std::string text;
    std::string error; // the system's reason; empty when all was read
};

// Reads `stream` to its end (it stays open).
InputText read_stream(std::FILE* stream);

// Gives standard input; called at most once a run.
using StandardInput = std::function<InputText()>;

// `arguments` excludes the program name. Writes the result to `out`, messages
// to `err`.
int run_fix_tool(std::span<const std::string> arguments, const StandardInput& standard_input,
                 std::ostream& out, std::ostream& err);

} // namespace pellix::fix_tool
