// The evaluation sets the benchmarks read, and the hard cases among the
// development pairs. The development set is read from tools/eval/sets next to
// this source, or from the file named by the environment variable
// PELLIX_DEV_PAIRS.
#pragma once

#include "../tests/support/textbook_distance.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pellix::bench {

inline std::filesystem::path sets_folder() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "tools" / "eval" / "sets";
}

inline std::filesystem::path dev_pairs_path() {
    const char* named = std::getenv("PELLIX_DEV_PAIRS");
    return named != nullptr ? std::filesystem::path(named) : sets_folder() / "dev_pairs.tsv";
}

// Typed words of 8 to 14 letters that are 2 to 4 edits (optimal string
// alignment) from the meant word, like the long words of poor spellers.
inline const std::vector<std::string>& hard_misspellings() {
    static const std::vector<std::string> words = [] {
        std::ifstream in(dev_pairs_path());
        std::vector<std::string> hard;
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) {
                continue;
            }
            const std::string typed = line.substr(0, tab);
            std::string meant = line.substr(tab + 1);
            meant = meant.substr(0, meant.find_first_of("\t\r"));
            const int edits = pellix::testing_support::textbook_distance(typed, meant, true);
            if (typed.size() >= 8 && typed.size() <= 14 && edits >= 2 && edits <= 4) {
                hard.push_back(typed);
            }
        }
        return hard;
    }();
    return words;
}

} // namespace pellix::bench
