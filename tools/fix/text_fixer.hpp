// Fixing a whole text the way Pellix fixes it while the text is typed into an
// application whose text it can read: words are tracked as the worker tracks
// them, and a word ended by a separator is replaced when the engine says so,
// judged with the corrected text before it.
#pragma once

#include "pellix/engine.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace pellix::fix_tool {

struct FixCounts {
    std::uint64_t words_seen = 0;    // words handed to the engine
    std::uint64_t words_changed = 0; // of those, words replaced
    double engine_microseconds = 0;  // time spent in the engine for them
};

// The text with every correction made. Everything but the replaced words is
// copied byte for byte, invalid UTF-8 included.
std::string fix_text(const Engine& engine, std::string_view text, FixCounts& counts);

} // namespace pellix::fix_tool
