// The install and uninstall decisions: which procedure an invocation runs,
// where the files go, what the uninstall entry holds and how the install
// folder is removed.
#include "install/folder_removal.hpp"
#include "install/install_paths.hpp"
#include "install/install_texts.hpp"
#include "install/start_action.hpp"
#include "install/uninstall_entry.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pellix {
namespace {

// --- Which procedure runs -------------------------------------------------------

constexpr std::optional<bool> NOT_INSTALLED = false;
// The three constants are the possible answers about the running copy: false for not the installed
// one, true for installed, and no value when its path could not be found out.
constexpr std::optional<bool> INSTALLED = true;
constexpr std::optional<bool> PATH_UNKNOWN = std::nullopt;

// One row of the decision table. The views point at string literals, so a row can be copied freely
// without its arguments dangling.
struct ActionCase {
    const char* name;
    std::vector<std::wstring_view> arguments; // after the program path
    // What the callback answers. It has no influence in rows where asks_for_the_running_copy is
    // false, since the callback must not be called there.
    std::optional<bool> running_is_installed;
    StartAction expected;
    bool asks_for_the_running_copy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ActionCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class StartActionChoice : public ::testing::TestWithParam<ActionCase> {};

TEST_P(StartActionChoice, FollowsTheSwitchesAndTheRunningCopy) {
    const ActionCase& c = GetParam();
    // The program path comes first, as on a real command line; the row's switches follow it.
    std::vector<std::wstring_view> arguments{L"C:\\Users\\Ann\\Downloads\\Pellix.exe"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    bool asked = false;
    // The callback notes that it was called, so the test checks both the choice and whether the
    // running copy had to be looked up to make it. A switch that settles the matter must leave
    // asked false.
    const StartAction action = start_action(parse_start_options(arguments), [&] {
        asked = true;
        return c.running_is_installed;
    });
    EXPECT_EQ(action, c.expected);
    EXPECT_EQ(asked, c.asks_for_the_running_copy);
}

// The rows fix an order of precedence: --uninstall wins, then --portable continues in place, and
// only then is the running copy asked about. A false answer installs, while true and unknown both
// continue. --silent and --background do not change that choice. Switches match exactly, so
// "--uninstall " with a trailing space counts as none and the row ends in Install.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartActionChoice,
    ::testing::Values(
        ActionCase{"DownloadedCopyInstalls", {}, NOT_INSTALLED, StartAction::Install, true},
        ActionCase{"InstalledCopyNeverReinstalls", {}, INSTALLED, StartAction::Continue, true},
        ActionCase{"UnknownOwnPathRunsInPlace", {}, PATH_UNKNOWN, StartAction::Continue, true},
        ActionCase{
            "PortableRunsInPlace", {L"--portable"}, NOT_INSTALLED, StartAction::Continue, false},
        ActionCase{"Uninstall", {L"--uninstall"}, INSTALLED, StartAction::Uninstall, false},
        ActionCase{"UninstallWinsOverPortable",
                   {L"--portable", L"--uninstall"},
                   NOT_INSTALLED,
                   StartAction::Uninstall,
                   false},
        ActionCase{"SilentUninstall",
                   {L"--uninstall", L"--silent"},
                   INSTALLED,
                   StartAction::Uninstall,
                   false},
        ActionCase{"SilentStillInstalls", {L"--silent"}, NOT_INSTALLED, StartAction::Install, true},
        ActionCase{"BackgroundInstalledCopyStarts",
                   {L"--background"},
                   INSTALLED,
                   StartAction::Continue,
                   true},
        ActionCase{"OtherCaseIsNoSwitch",
                   {L"--Uninstall", L"--PORTABLE"},
                   NOT_INSTALLED,
                   StartAction::Install,
                   true},
        ActionCase{"AppendedTextIsNoSwitch",
                   {L"--uninstall ", L"--portable=1"},
                   NOT_INSTALLED,
                   StartAction::Install,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// GoogleTest registers the table rows under Cases/StartActionChoice, so this plain test can share
// the name without mixing two fixtures in one suite.
TEST(StartActionChoice, ProgramPathIsNoSwitch) {
    // The switch stands in the program path's position. If the first entry were parsed the result
    // would be Uninstall; because it is skipped, no switch remains and the callback's false leads
    // to Install.
    const std::vector<std::wstring_view> arguments{L"--uninstall"};
    EXPECT_EQ(start_action(parse_start_options(arguments), [] { return NOT_INSTALLED; }),
              StartAction::Install);
}

// --- Where the files go ------------------------------------------------------------

struct LocationsCase {
    const char* name;
    std::wstring_view localappdata;
    std::wstring_view appdata;
    // The install path and folder come from localappdata, the shortcut and data folder from
    // appdata. An unusable variable empties its own pair of results and leaves the other pair
    // alone, as the NetworkShare row shows with its empty appdata.
    std::optional<std::wstring> install_path;
    std::optional<std::wstring> install_folder;
    std::optional<std::wstring> shortcut_path;
    std::optional<std::wstring> data_folder;
};

void PrintTo(const LocationsCase& c, std::ostream* os) {
    *os << c.name;
}

class Locations : public ::testing::TestWithParam<LocationsCase> {};

// Paths are compared as exact text, so the rows also fix which separators are kept and which are
// added.
TEST_P(Locations, AreBuiltOnlyOnAbsoluteProfileFolders) {
    const LocationsCase& c = GetParam();
    const InstallLocations locations = install_locations(c.localappdata, c.appdata);
    EXPECT_EQ(locations.install_path, c.install_path);
    EXPECT_EQ(locations.install_folder, c.install_folder);
    EXPECT_EQ(locations.shortcut_path, c.shortcut_path);
    EXPECT_EQ(locations.data_folder, c.data_folder);
}

// LocationsCase holds views of these strings, so they have to live as long as the rows do; a
// temporary in their place would leave the views dangling.
const std::wstring ANN_LOCAL = L"C:\\Users\\Ann\\AppData\\Local";
const std::wstring ANN_ROAMING = L"C:\\Users\\Ann\\AppData\\Roaming";
// Built from ANN_LOCAL, so it must be defined after it: objects at namespace scope in one source
// file are initialized from top to bottom.
const std::wstring ANN_FOLDER = ANN_LOCAL + L"\\Programs\\Pellix";
const std::wstring ANN_SHORTCUT =
    ANN_ROAMING + L"\\Microsoft\\Windows\\Start Menu\\Programs\\Pellix.lnk";

// Trailing separators go, however many, but inner ones stay as given:
// "C:/Users/Ann/AppData/Roaming/" loses its last slash and gains "\Pellix", which leaves a mixed
// path. No location is built on a relative path, on "C:AppData" or "\Users\Ann", which depend on
// the current drive or folder, or on the root of a drive or share. A "." or ".." component
// anywhere also rules a folder out instead of being resolved.
INSTANTIATE_TEST_SUITE_P(
    Cases, Locations,
    ::testing::Values(
        LocationsCase{"Ordinary", ANN_LOCAL, ANN_ROAMING, ANN_FOLDER + L"\\Pellix.exe", ANN_FOLDER,
                      ANN_SHORTCUT, ANN_ROAMING + L"\\Pellix"},
        LocationsCase{"TrailingSeparatorsDropped", L"C:\\Users\\Ann\\AppData\\Local\\\\",
                      L"C:/Users/Ann/AppData/Roaming/", ANN_FOLDER + L"\\Pellix.exe", ANN_FOLDER,
                      L"C:/Users/Ann/AppData/Roaming\\Microsoft\\Windows\\Start "
                      L"Menu\\Programs\\Pellix.lnk",
                      L"C:/Users/Ann/AppData/Roaming\\Pellix"},
        LocationsCase{"SpacesAndNonAscii", L"D:\\Users\\Zoë Ünal 李\\Local", L"D:\\Profiles\\Zoë",
                      L"D:\\Users\\Zoë Ünal 李\\Local\\Programs\\Pellix\\Pellix.exe",
                      L"D:\\Users\\Zoë Ünal 李\\Local\\Programs\\Pellix",
                      L"D:\\Profiles\\Zoë\\Microsoft\\Windows\\Start Menu\\Programs\\Pellix.lnk",
                      L"D:\\Profiles\\Zoë\\Pellix"},
        LocationsCase{"NetworkShare", L"\\\\files\\home\\ann\\Local", L"",
                      L"\\\\files\\home\\ann\\Local\\Programs\\Pellix\\Pellix.exe",
                      L"\\\\files\\home\\ann\\Local\\Programs\\Pellix", std::nullopt, std::nullopt},
        LocationsCase{"Unset", L"", L"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        LocationsCase{"Relative", L"AppData\\Local", L".\\Roaming", std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt},
        LocationsCase{"DriveRelative", L"C:AppData", L"\\Users\\Ann", std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt},
        LocationsCase{"DriveRoots", L"C:\\", L"D:/", std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt},
        LocationsCase{"ShareRoot", L"\\\\files\\home\\", L"\\\\files", std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt},
        LocationsCase{"ClimbingOut", L"C:\\Users\\Ann\\..\\..", L"C:\\Users\\.\\Ann", std::nullopt,
                      std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the start, the end and one phrase are compared, so the wording between them may change
// without breaking the test.
TEST(UninstallQuestion, NamesWhatIsDeletedAndWhere) {
    const std::wstring with_folder = uninstall_question_text(L"C:\\Users\\Ann\\Pellix");
    EXPECT_TRUE(with_folder.starts_with(L"Remove Pellix from this PC?\n\n"));
    EXPECT_NE(with_folder.find(L"deletes the words Pellix has learned"), std::wstring::npos);
    EXPECT_TRUE(with_folder.ends_with(L"settings (the folder C:\\Users\\Ann\\Pellix)."));
    EXPECT_TRUE(uninstall_question_text(L"").ends_with(L"its settings."))
        << "an unknown folder is not named";
}

// An empty value is reported as not set, and a value that is set but unusable gets the other
// sentence. The drive root "C:\" falls in the second group although it is absolute, matching the
// DriveRoots row above.
TEST(Locations, InstallNamesTheVariableItCannotUse) {
    EXPECT_EQ(missing_location_reason(L"", ANN_ROAMING),
              L"the environment variable LOCALAPPDATA is not set.");
    EXPECT_EQ(missing_location_reason(ANN_LOCAL, L"Roaming"),
              L"the environment variable APPDATA does not name an absolute folder.");
    EXPECT_EQ(missing_location_reason(ANN_LOCAL, L"C:\\"),
              L"the environment variable APPDATA does not name an absolute folder.");
    EXPECT_EQ(missing_location_reason(ANN_LOCAL, ANN_ROAMING), std::nullopt);
}

// --- Folder membership -------------------------------------------------------------

struct InsideCase {
    const char* name;
    std::wstring_view file;
    std::wstring_view folder;
    bool inside;
};

void PrintTo(const InsideCase& c, std::ostream* os) {
    *os << c.name;
}

class InsideFolder : public ::testing::TestWithParam<InsideCase> {};

TEST_P(InsideFolder, ComparesWholeComponents) {
    EXPECT_EQ(is_inside_folder(GetParam().file, GetParam().folder), GetParam().inside);
}

// Membership is decided on the text alone, with both kinds of slash counted as equal.
// "C:\P\PellixOld\a.exe" begins with "C:\P\Pellix", but the next character is "O" and not a
// separator, so it is outside. Case differences and ".." also give false, unlike same_file, which
// resolves both.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsideFolder,
    ::testing::Values(
        InsideCase{"DirectChild", L"C:\\P\\Pellix\\Pellix.exe", L"C:\\P\\Pellix", true},
        InsideCase{"Deeper", L"C:\\P\\Pellix\\old\\Pellix.exe", L"C:\\P\\Pellix", true},
        InsideCase{"FolderWithTrailingSeparator", L"C:\\P\\Pellix\\a.exe", L"C:\\P\\Pellix\\",
                   true},
        InsideCase{"MixedSeparators", L"C:/P/Pellix/a.exe", L"C:\\P\\Pellix", true},
        InsideCase{"SharedPrefixIsNotAComponent", L"C:\\P\\PellixOld\\a.exe", L"C:\\P\\Pellix",
                   false},
        InsideCase{"CaseCounts", L"C:\\P\\pellix\\a.exe", L"C:\\P\\Pellix", false},
        InsideCase{"DotsAreNotResolved", L"C:\\P\\x\\..\\Pellix\\a.exe", L"C:\\P\\Pellix", false},
        InsideCase{"Sibling", L"C:\\P\\Other\\a.exe", L"C:\\P\\Pellix", false},
        InsideCase{"Parent", L"C:\\P", L"C:\\P\\Pellix", false},
        InsideCase{"EmptyFolderHoldsNothing", L"C:\\P\\a.exe", L"", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The uninstall entry --------------------------------------------------------------

TEST(UninstallEntry, HoldsTheNineValuesInOrder) {
    const std::wstring path = ANN_FOLDER + L"\\Pellix.exe";
    // The path is quoted in the two command strings so that spaces in it do not split the command;
    // the icon value takes it unquoted with ",0" appended. The last two values are numbers, not
    // text.
    const std::vector<RegistryValue> expected{
        {L"DisplayName", L"Pellix"},
        {L"DisplayVersion", L"0.1.2"},
        {L"Publisher", L"VELDAKS"},
        {L"DisplayIcon", path + L",0"},
        {L"InstallLocation", ANN_FOLDER},
        {L"UninstallString", L"\"" + path + L"\" --uninstall"},
        {L"QuietUninstallString", L"\"" + path + L"\" --uninstall --silent"},
        {L"NoModify", std::uint32_t{1}},
        {L"NoRepair", std::uint32_t{1}},
    };
    // Comparing whole vectors checks the count and the order as well as the contents, so a value
    // added to the entry has to be added above at the same position.
    EXPECT_EQ(uninstall_entry_values(path, ANN_FOLDER), expected);
}

// --- Removing the install folder -------------------------------------------------------

TEST(FolderRemoval, DeferredCommandQuotesTheFolder) {
    // The ping serves as a delay: three echoes about a second apart take roughly two seconds, in
    // which the running program can exit and release its file. The single & runs rmdir whatever
    // ping returns, and the quotes keep "Ann Lee" in one argument.
    EXPECT_EQ(deferred_removal_argument(L"C:\\Users\\Ann Lee\\AppData\\Local\\Programs\\Pellix"),
              L"/c ping -n 3 127.0.0.1 >nul & rmdir /s /q \"C:\\Users\\Ann "
              L"Lee\\AppData\\Local\\Programs\\Pellix\"");
}

TEST(FolderRemoval, RunningFromInsideDefersOrdinaryFolders) {
    EXPECT_EQ(choose_folder_removal(ANN_FOLDER, true), FolderRemoval::Deferred);
    // Spaces, parentheses and the other punctuation here do not prevent deferral once the folder
    // is quoted.
    EXPECT_EQ(choose_folder_removal(L"D:\\Zoë (2) 'x' !$,;=\\Programs\\Pellix", true),
              FolderRemoval::Deferred);
    // The same folder as in the first check, so only the second argument makes the difference.
    EXPECT_EQ(choose_folder_removal(ANN_FOLDER, false), FolderRemoval::Direct);
}

class CmdCharacter : public ::testing::TestWithParam<wchar_t> {};

// A character that cmd may interpret rules out the deferred command, so the choice falls back to
// Direct even when running from inside the folder.
TEST_P(CmdCharacter, IsNeverHandedToCmd) {
    const std::wstring folder = L"C:\\Users\\A" + std::wstring(1, GetParam()) + L"B\\Pellix";
    EXPECT_FALSE(cmd_can_carry(folder));
    EXPECT_EQ(choose_folder_removal(folder, true), FolderRemoval::Direct);
}

// Test names may hold only letters, digits and underscores, so each character is named by its
// code: '%' becomes Char37.
INSTANTIATE_TEST_SUITE_P(Cases, CmdCharacter,
                         ::testing::Values(L'%', L'^', L'"', L'&', L'|', L'<', L'>'),
                         [](const auto& info) { return "Char" + std::to_string(info.param); });

} // namespace
} // namespace pellix
