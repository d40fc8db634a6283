// The user's changes reaching the worker through the channel: words learned
// and unlearned in channel order with the keys, the user's applications left
// alone, the other languages chosen, full-screen applications, and the record
// of recent fixes.
#include "context/full_screen.hpp"
#include "support/worker_harness.hpp"
#include "worker/learned_jobs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellix {
namespace {

using testing::WorkerHarness;
using Words = std::vector<std::string>;

// ASSERT_TRUE returns from this helper only, so a failed send is recorded but the calling test
// runs on. The helper has to return void for that macro to compile.
void request(WorkerHarness& h, WorkerRequestKind kind, Words items) {
    ASSERT_TRUE(send_request(h.sender, WorkerRequest{kind, std::move(items)}));
}

// Learning and unlearning reach the file in different ways: new words are appended, while taking
// one out rewrites the file, once here. The request says "Teh" and still removes "teh". The first
// teh stays as typed in the field, since unlearning affects only words that end later.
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
    EXPECT_EQ(h.desktop.appended_words, (Words{"teh", "zorp"}));
    EXPECT_EQ(h.desktop.learned_file, "zorp\n") << "teh's line taken out";
    EXPECT_EQ(h.desktop.learned_rewrites, 1);
    EXPECT_TRUE(h.desktop.learned_messages.empty()) << "nothing to say when it was saved";
}

// Both halves send the same space and the same request before catch_up; only their order in the
// channel differs. A word is judged when the space that ends it is handled, so the learned word
// counts in the first half and comes too late in the second.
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

// Writes i in base 26 after a "w", lowest digit first: 0 gives "waaaa", 27 gives "wbbaa" and 676
// gives "waaba". The last digit isn't wrapped, so the words are distinct and made of letters up to
// a count of 456,976 (26 to the fourth).
Words many_words(std::size_t count) {
    Words words;
    for (std::size_t i = 0; i < count; ++i) {
        words.push_back({'w', static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26),
                         static_cast<char>('a' + i / 676 % 26),
                         static_cast<char>('a' + i / 17576)});
    }
    return words;
}

// A large removal is done a slice at a time between keys: the key typed
// right after it is handled (here: fixed) while most words are still
// learned and before the file is written; the file is written once the
// worker has nothing else to do, with every learned word out of it.
TEST(UserRequests, AKeyTypedAfterALargeRemovalIsHandledBeforeTheRemovalEnds) {
    WorkerHarness h;
    // Six slices' worth, so that the removal can't be over after the first slice or two.
    const Words words = many_words(WORDS_PER_SLICE * 6);
    request(h, WorkerRequestKind::LearnWords, words);
    testing::catch_up(h);
    ASSERT_EQ(learned_word_count(h.state.engine), words.size());
    // Forgets what learning the words put here, so that the order checked at the end covers only
    // the removal and the fix.
    h.desktop.order.clear();

    request(h, WorkerRequestKind::UnlearnWords, words);
    for (const char c : std::string_view("teh ")) {
        testing::type_ahead(h, c);
    }
    // Steps one at a time and stops at the first fix, since catch_up would finish the removal and
    // hide the state in between. The assertion ends the test if the worker runs out of work
    // without fixing, where the loop would otherwise spin for ever.
    while (h.desktop.batches.empty()) {
        ASSERT_TRUE(step_worker(h.state, h.seam));
    }
    EXPECT_EQ(testing::field_text(h.desktop), "the ");
    // Half is three of the six slices, and the comparison is strict, so the check fails as soon as
    // three whole slices are gone when the fix goes out.
    EXPECT_GT(learned_word_count(h.state.engine), words.size() / 2) << "the removal goes on";
    EXPECT_TRUE(learned_work_pending(h.state.learned));
    testing::catch_up(h);
    EXPECT_EQ(learned_word_count(h.state.engine), 0U);
    // One "write" for the whole removal, after the fix's "input": the slices don't each rewrite
    // the file.
    EXPECT_EQ(h.desktop.order, (Words{"input", "write"}));
    EXPECT_EQ(h.desktop.learned_file, "");
}

// A write that fails keeps what it could not save: the words window is told
// which words and why, and they go into the next write, which says so.
TEST(UserRequests, WhatAFailedWriteCouldNotSaveIsToldAndSavedWithTheNextWrite) {
    WorkerHarness h;
    h.desktop.learned_file = "zorp\nbzzt\n";
    h.desktop.learned_write_error = std::errc::no_space_on_device;
    // The backspace right after the fix undoes it, and undoing a fix learns the typed word.
    testing::type(h, "see teh \b");
    EXPECT_TRUE(is_known_word(h.state.engine, "teh")) << "learned for this run all the same";
    EXPECT_EQ(h.desktop.learned_by_undo, Words{"teh"});
    EXPECT_EQ(h.desktop.unsaved_learned, Words{"teh"});
    ASSERT_EQ(h.desktop.learned_messages.size(), 1U);
    EXPECT_EQ(h.desktop.learned_messages[0],
              "Could not save \"teh\": the disk is full or the file has reached its size limit. "
              "Pellix leaves it alone until it quits, and tries again at the next change.");
    // A removal has a message of its own, and the attempt fails with teh still waiting from
    // before.
    request(h, WorkerRequestKind::UnlearnWords, {"zorp"});
    testing::catch_up(h);
    EXPECT_EQ(h.desktop.learned_file, "zorp\nbzzt\n");
    EXPECT_EQ(h.desktop.learned_messages.back(),
              "Could not take \"zorp\" out of learned.txt: the disk is full or the file has "
              "reached its size limit. Pellix tries again at the next change.");

    h.desktop.learned_write_error.reset();
    request(h, WorkerRequestKind::LearnWords, {"adn"});
    testing::catch_up(h);
    // One write settles everything outstanding: zorp is gone, bzzt is untouched, and teh comes
    // before adn because it was waiting first.
    EXPECT_EQ(h.desktop.learned_file, "bzzt\nteh\nadn\n");
    EXPECT_TRUE(h.desktop.unsaved_learned.empty());
    EXPECT_EQ(h.desktop.learned_messages.back(),
              "Saved the changes to your words that could not be saved before.");
    // Two failures and one success after them make three. A save with nothing outstanding before
    // it stays silent, which the next request checks.
    EXPECT_EQ(h.desktop.learned_messages.size(), 3U);
    request(h, WorkerRequestKind::LearnWords, {"qux"});
    testing::catch_up(h);
    EXPECT_EQ(h.desktop.learned_messages.size(), 3U) << "nothing more to say";
}

// The harness starts in browser.exe, so the first list covers it and the word stays as typed.
TEST(UserRequests, TheUsersAppsAreLeftAloneLikeTheBuiltInLists) {
    WorkerHarness h;
    request(h, WorkerRequestKind::SetUserApps, {"notes.exe", "browser.exe"});
    testing::catch_up(h);
    testing::type(h, "teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.state.word, "") << "tracking went on";

    // Only the file name at the end of the path counts: the folder "Browser.Exe.Old" resembles a
    // listed name, but mail.exe isn't listed yet, so the word is fixed.
    h.desktop.image_path = "C:\\Tools\\Browser.Exe.Old\\mail.exe";
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "teh the ");

    request(h, WorkerRequestKind::SetUserApps, {"mail.exe"});
    testing::catch_up(h);
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "teh the teh ");

    // Each request replaces the whole list, so an empty one lifts the exception for mail.exe.
    request(h, WorkerRequestKind::SetUserApps, {});
    testing::catch_up(h);
    testing::type(h, "teh ");
    EXPECT_EQ(testing::field_text(h.desktop), "teh the teh the ");
}

// The languages the settings window chose: a French word is left as typed
// from the request on, in the order of the keys, and fixed again once none is.
TEST(UserRequests, ChosenLanguagesApplyToTheKeysSentAfterThem) {
    WorkerHarness h;
    testing::type(h, "ses ");
    EXPECT_EQ(testing::field_text(h.desktop), "see ") << "French ses, one slip from see";
    testing::type(h, "ses");
    ASSERT_TRUE(send_request(h.sender, languages_request(language_bit(Language::French) |
                                                         language_bit(Language::Polish))));
    testing::type_ahead(h, ' ');
    testing::catch_up(h);
    EXPECT_EQ(testing::field_text(h.desktop), "see ses ");
    EXPECT_EQ(engine_languages(h.state.engine),
              language_bit(Language::French) | language_bit(Language::Polish));
    ASSERT_TRUE(send_request(h.sender, languages_request(NO_LANGUAGES)));
    testing::catch_up(h);
    testing::type(h, "ses ");
    EXPECT_EQ(testing::field_text(h.desktop), "see ses see ");
}

// The full-screen question is asked only once a word has a possible fix: "See" needs none, so two
// words cost one query. A yes stops the attempt before the focus is queried, hence zero there.
TEST(UserRequests, NoAttemptWhileAFullScreenAppRunsAndTheQueryOnlyForWordsThatCouldChange) {
    WorkerHarness h;
    h.desktop.full_screen = true;
    testing::type(h, "See teh ");
    EXPECT_TRUE(h.desktop.batches.empty());
    EXPECT_EQ(h.desktop.focus_queries, 0);
    EXPECT_EQ(h.desktop.full_screen_queries, 1) << "asked for teh only";
    // No request announces this change. The next word that could be fixed asks again and finds the
    // way free.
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

// The application is taken at each fix and stored as a lowercased file name, so
// "C:\\Apps\\Mail.exe" becomes "mail.exe". "tea" needs no fix and leaves no record.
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
    // Both records hold teh and the, so only the application shows which was withdrawn: the
    // newest, from mail.exe, and not the older one with the same words.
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
    // A state that could not be had doesn't block. It is printed as -1 in a failure message, a
    // value none of the other cases uses.
    for (const auto& [state, blocks] : cases) {
        EXPECT_EQ(full_screen_blocks_fixing(state), blocks) << state.value_or(-1);
    }
}

} // namespace
} // namespace pellix
