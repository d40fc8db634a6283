// The compiled-in texts are the committed data files, whole and unchanged.
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string file_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedTexts, AreTheDataFilesByteForByte) {
    const std::string lexicon = file_bytes(PELLIX_LEXICON_FILE);
    const std::string edit_costs = file_bytes(PELLIX_EDIT_COST_FILE);
    ASSERT_FALSE(lexicon.empty());
    ASSERT_FALSE(edit_costs.empty());
    // Sizes first, so a mismatch does not print megabytes.
    ASSERT_EQ(pellix::embedded_lexicon_text().size(), lexicon.size());
    ASSERT_EQ(pellix::embedded_edit_cost_text().size(), edit_costs.size());
    EXPECT_TRUE(pellix::embedded_lexicon_text() == lexicon);
    EXPECT_TRUE(pellix::embedded_edit_cost_text() == edit_costs);
}

} // namespace
