// The user's changes reaching the worker through the channel: words learned
// and unlearned in channel order with the keys, the user's applications left
// alone, full-screen applications, and the record of recent fixes.
#include "context/full_screen.hpp"
#include "support/worker_harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellix {
namespace {

using testing::WorkerHarness;
using Words = std::vector<std::string>;

void request(WorkerHarness& h, WorkerRequestKind kind, Words items) {
    ASSERT_TRUE(send_request(h.sender, WorkerRequest{kind, std::move(items)}));
}

TEST(UserRequests, LearnedWordIsLeftAloneAndUnlearnedOneIsFixedAgain) {
    WorkerHarness h;
    request(h, WorkerRequestKind::LearnWords, {"teh", "zorp"});
    testing::catch_up(h);
    testing::type(h, "see teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    request(h, WorkerRequestKind::UnlearnWords, {"Teh"});
    testing::catch_up(h);
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "see teh the ");
    ASSERT_EQ(h.desktop.learned_file_edits.size(), 2U);
    EXPECT_EQ(h.desktop.learned_file_edits[0].add, (Words{"teh", "zorp"}));
    EXPECT_TRUE(h.desktop.learned_file_edits[0].remove.empty());
    EXPECT_EQ(h.desktop.learned_file_edits[1].remove, Words{"Teh"});
    EXPECT_TRUE(h.desktop.appended_words.empty()) << "only an undo appends";
}

TEST(UserRequests, ApplyExactlyToTheKeysSentAfterThem) {
    WorkerHarness before;
    testing::type(before, "teh");
    request(before, WorkerRequestKind::LearnWords, {"teh"});
    testing::type_ahead(before, ' ');
    testing::catch_up(before);
    EXPECT_TRUE(before.desktop.batches.empty()) << "learned before the word ended";

    WorkerHarness after;
    testing::type(after, "teh");
    testing::type_ahead(after, ' ');
    request(after, WorkerRequestKind::LearnWords, {"teh"});
    testing::catch_up(after);
    EXPECT_EQ(testing::field_text(after.desktop), "the ") << "a request is no key typed on";
    testing::type(after, "teh ");
    EXPECT_EQ(testing::field_text(after.desktop), "the teh ");
}

TEST(UserRequests, TheUsersAppsAreLeftAloneLikeTheBuiltInLists) {
    WorkerHarness h;
    request(h, WorkerRequestKind::SetUserApps, {"notes.exe", "browser.exe"});
    testing::catch_up(h);
    testing::type(h, "teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.state.word, "") << "tracking went on";

    h.desktop.image_path = "C:\\Tools\\Browser.Exe.Old\\mail.exe";
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "teh the ");

    request(h, WorkerRequestKind::SetUserApps, {"mail.exe"});
    testing::catch_up(h);
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "teh the teh ");

    request(h, WorkerRequestKind::SetUserApps, {});
    testing::catch_up(h);
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "teh the teh the ");
}

TEST(UserRequests, NoAttemptWhileAFullScreenAppRunsAndTheQueryOnlyForWordsThatCouldChange) {
    WorkerHarness h;
    h.desktop.full_screen = true;
    testing::type(h, "See teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.desktop.focus_queries, 0);
    EXPECT_EQ(h.desktop.full_screen_queries, 1) << "asked for teh only";
    h.desktop.full_screen = false;
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "See teh the ");
}

TEST(UserRequests, NothingIsFixedInPellixsOwnWindows) {
    WorkerHarness h;
    h.desktop.own_window = true;
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "teh ") << "a word to learn is typed as it is";
    h.desktop.own_window = false;
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "teh the ");
}

TEST(UserRequests, EachFixIsRecordedWithItsAppAndAnUndoneOneIsWithdrawn) {
    WorkerHarness h;
    testing::type(h, "teh ");
    h.desktop.image_path = "C:\\Apps\\Mail.exe";
    testing::type(h, "tea teh ");
    ASSERT_EQ(h.desktop.recent_fixes.size(), 2U);
    EXPECT_EQ(h.desktop.recent_fixes[0].typed, "teh");
    EXPECT_EQ(h.desktop.recent_fixes[0].fix, "the");
    EXPECT_EQ(h.desktop.recent_fixes[0].application, "browser.exe");
    EXPECT_EQ(h.desktop.recent_fixes[1].typed, "teh");
    EXPECT_EQ(h.desktop.recent_fixes[1].fix, "the");
    EXPECT_EQ(h.desktop.recent_fixes[1].application, "mail.exe");
    testing::type(h, "\b");
    ASSERT_EQ(h.desktop.recent_fixes.size(), 1U);
    EXPECT_EQ(h.desktop.recent_fixes[0].application, "browser.exe");
}

TEST(FullScreen, OnlyAFullScreenD3DAppOrPresentationModeBlocks) {
    // QUNS_NOT_PRESENT 1, BUSY 2, RUNNING_D3D_FULL_SCREEN 3, PRESENTATION_MODE
    // 4, ACCEPTS_NOTIFICATIONS 5, QUIET_TIME 6, APP 7.
    const std::vector<std::pair<std::optional<std::int32_t>, bool>> cases = {{std::nullopt, false},
                                                                             {1, false},
                                                                             {2, false},
                                                                             {3, true},
                                                                             {4, true},
                                                                             {5, false},
                                                                             {6, false},
                                                                             {7, false}};
    for (const auto& [state, blocks] : cases) {
        EXPECT_EQ(full_screen_blocks_fixing(state), blocks) << state.value_or(-1);
    }
}

} // namespace
} // namespace pellix
