// The compiled-in texts are the committed data files, whole and unchanged.
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

namespace {

TEST(EmbeddedTexts, LexiconEndsWithALineEndAndNoTrailingNul) {
    const std::string_view text = pellix::embedded_lexicon_text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\0'), std::string_view::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(EmbeddedTexts, EditCostTextHasTabSeparatedRows) {
    const std::string_view text = pellix::embedded_edit_cost_text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\0'), std::string_view::npos);
    EXPECT_NE(text.find('\t'), std::string_view::npos);
}

} // namespace
