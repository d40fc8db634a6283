// pellix-fix, the engine's command-line front end:
//
//   pellix-fix [--layout standard|zuro] [--learned FILE] [--stats] [FILE...]
//     writes the text of the files (or of standard input) with the corrections
//     Pellix would make while it is typed;
//   pellix-fix ... --words [FILE...]
//     takes each line as one word typed where no text can be read and writes
//     its replacement, or the line unchanged;
//   pellix-fix ... --explain WORD...
//     writes the ranking of each word and the step that decided it.
//
// --stats writes the number of words seen and changed and the mean engine
// time per word to standard error. Exit status 0; 2 for bad options; 1 when
// a file cannot be read.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace pellix::fix_tool {

inline constexpr int EXIT_BAD_OPTIONS = 2;
inline constexpr int EXIT_UNREADABLE_FILE = 1;

// `arguments` excludes the program name; `in` is read when no file is named.
int run_fix_tool(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
                 std::ostream& err);

} // namespace pellix::fix_tool
