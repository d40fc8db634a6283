// The two places where pellix-fix depends on the operating system: standard
// streams that pass bytes through unchanged, and the arguments as UTF-8.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace pellix::fix_tool {

// Puts standard input and output in binary mode where text mode would
// translate line ends (Windows); nothing elsewhere.
void use_binary_stdio();

// Opens a file for reading bytes (a UTF-16 name on Windows); nothing on
// failure, with errno set.
std::FILE* open_for_reading(const std::filesystem::path& file);

// The arguments after the program name, in UTF-8.
std::vector<std::string> utf8_arguments(int argc, char** argv);

} // namespace pellix::fix_tool
