// The user's lists on disk ("learned.txt" edited by the worker, "apps.txt" by
// the UI thread) and the ring of recent fixes: damaged lines survive every
// edit, a failed write changes nothing on disk, the ring keeps the newest 20.
#include "state/recent_fixes.hpp"
#include "state/user_apps.hpp"
#include "state/word_list_file.hpp"

#include "state_files_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellix {
namespace {

using fixture::read_bytes;
using fixture::TempFolder;
using fixture::write_bytes;
using Words = std::vector<std::string>;

// A byte-order mark, CR LF, white space, a damaged line, a duplicate, a blank
// line and a last line without LF.
constexpr std::string_view AWKWARD = "\xEF\xBB\xBF"
                                     "Teh\r\n  adn \n\xFF\xFEwr\n\nteh\nzorp";

// Order and duplicates tell the two readers apart: list_entries keeps file order and both
// spellings of teh (teh, adn, teh, zorp), while sorted_list_entries sorts and drops the repeat.
// The damaged third line costs only itself, and the lines after it are still read.
TEST(WordListFile, EntriesAreTrimmedLowercasedAndDamagedLinesSkippedAlone) {
    EXPECT_EQ(list_entries(AWKWARD), (Words{"teh", "adn", "teh", "zorp"}));
    EXPECT_EQ(sorted_list_entries(AWKWARD), (Words{"adn", "teh", "zorp"}));
    const std::string long_name(10'000, 'x');
    EXPECT_EQ(list_entries(long_name + "\n"), Words{long_name});
}

// Lines are matched by their lowercased entry, so "TEH" takes out both "Teh\r\n" and "teh\n", and
// the byte-order mark goes with the first line it stood on. The blank "  " adds nothing. The
// unterminated "zorp" gets its LF before "new" is appended, as the two would otherwise run
// together.
TEST(WordListFile, AnEditKeepsEveryOtherLineByteForByte) {
    const Words add = {"New", "  "};
    const Words remove = {"TEH"};
    EXPECT_EQ(edited_list_text(AWKWARD, add, remove), "  adn \n\xFF\xFEwr\n\nzorp\nnew\n");
    // Here the first line stays, so the mark in front of it stays too, as does its CR LF.
    EXPECT_EQ(edited_list_text(AWKWARD, {}, Words{"zorp"}), "\xEF\xBB\xBF"
                                                            "Teh\r\n  adn \n\xFF\xFEwr\n\nteh\n");
    EXPECT_EQ(edited_list_text("", Words{"one", "two"}, {}), "one\ntwo\n");
}

// The three edits cover a file that doesn't exist yet, an append and a removal, each starting from
// what the one before left on disk.
TEST(WordListFile, FileIsReplacedWholeOrLeftAlone) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "learned.txt";
    ASSERT_TRUE(try_edit_list_file(file, Words{"teh"}, {})); // created
    ASSERT_TRUE(try_edit_list_file(file, Words{"adn"}, {}));
    ASSERT_TRUE(try_edit_list_file(file, {}, Words{"teh"}));
    EXPECT_EQ(read_bytes(file), "adn\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "learned.txt.tmp"));

    // A missing parent folder is a failure to report, not a folder to create.
    const std::filesystem::path in_missing_folder = folder.path() / "gone" / "learned.txt";
    EXPECT_FALSE(try_edit_list_file(in_missing_folder, Words{"teh"}, {}));
    const std::filesystem::path a_folder = folder.path() / "folder.txt";
    std::filesystem::create_directory(a_folder);
    EXPECT_FALSE(try_edit_list_file(a_folder, Words{"teh"}, {}));
    EXPECT_TRUE(std::filesystem::is_directory(a_folder));
}

TEST(UserApps, LoadedLikeLearnedWordsAndChangedOnDiskAtOnce) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "apps.txt";
    // \xC3 must be followed by a continuation byte in UTF-8, and "(" isn't one, so this line is
    // damaged.
    write_bytes(file, "\xEF\xBB\xBF"
                      "Game.EXE\r\n\xC3(bad\nchat.exe\n");
    UserApps apps = load_user_apps(file);
    EXPECT_EQ(apps.names, (Words{"chat.exe", "game.exe"}));
    EXPECT_TRUE(is_user_app(apps, "game.exe"));
    EXPECT_FALSE(is_user_app(apps, ""));

    EXPECT_TRUE(add_user_app(apps, file, "Editor.exe"));
    EXPECT_FALSE(add_user_app(apps, file, "editor.exe")) << "listed already";
    EXPECT_FALSE(add_user_app(apps, file, " ")) << "no name";
    EXPECT_TRUE(remove_user_app(apps, file, "game.exe"));
    EXPECT_FALSE(remove_user_app(apps, file, "game.exe"));
    EXPECT_EQ(apps.names, (Words{"chat.exe", "editor.exe"}));
    EXPECT_EQ(read_bytes(file), "\xC3(bad\nchat.exe\neditor.exe\n") << "the damaged line is kept";
    EXPECT_EQ(load_user_apps(file).names, apps.names);

    // The request carries the whole list, not the last change.
    const WorkerRequest request = user_apps_request(apps);
    EXPECT_EQ(request.kind, WorkerRequestKind::SetUserApps);
    EXPECT_EQ(request.items, apps.names);
    EXPECT_TRUE(load_user_apps(folder.path() / "missing.txt").names.empty());
}

// 25 fixes, w0 to w24, go into room for 20, so w0 to w4 fall out and w5 is the oldest left.
TEST(RecentFixes, NewestFirstAtMostTwentyAndOnlyTheNewestWithdrawn) {
    RecentFixes ring;
    for (int i = 0; i < 25; ++i) {
        const std::string number = std::to_string(i);
        record_fix(ring, RecentFix{std::string("w").append(number), std::string("f").append(number),
                                   "app.exe", i});
    }
    std::vector<RecentFix> list = recent_fix_list(ring);
    ASSERT_EQ(list.size(), RECENT_FIX_LIMIT);
    EXPECT_EQ(list.front().typed, "w24");
    EXPECT_EQ(list.back().typed, "w5");
    const std::uint64_t changes = recent_fix_changes(ring);

    // A withdrawal that matches nothing at the front must not move the change count either.
    withdraw_fix(ring, "w23", "f23"); // not the newest: stays
    EXPECT_EQ(recent_fix_changes(ring), changes);
    // Nothing that fell out earlier comes back: 19 entries remain, and the count rises as it would
    // not for a refused withdrawal.
    withdraw_fix(ring, "w24", "f24");
    list = recent_fix_list(ring);
    EXPECT_EQ(list.size(), RECENT_FIX_LIMIT - 1);
    EXPECT_EQ(list.front().typed, "w23");
    EXPECT_GT(recent_fix_changes(ring), changes);
}

} // namespace
} // namespace pellix
