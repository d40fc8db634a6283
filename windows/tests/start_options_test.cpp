// Tests of how the command line of Pellix.exe is read.
#include "install/start_options.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace pellix {
namespace {

// Checks how parse_start_options turns a command line into four flags. Each row pairs an argument
// list, program path included, with the flags expected of it, and the fixture runs one test a row.
// An option counts only as a whole argument in exact case, and other text leaves the flags as they
// are.
struct Case {
    const char* name;
    std::vector<std::wstring_view> arguments;
    StartOptions expected;
};

// The four bools are positional, in the order of StartOptions' fields, so reordering those fields
// would silently swap meanings in the table below.
StartOptions options(bool uninstall, bool portable, bool silent, bool background) {
    return StartOptions{uninstall, portable, silent, background};
}

class StartOptionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(StartOptionsTest, ReadsWholeCaseSensitiveArguments) {
    const Case& c = GetParam();
    const StartOptions got = parse_start_options(c.arguments);
    // Compared one by one, so a failure names the flag that is wrong.
    EXPECT_EQ(got.uninstall, c.expected.uninstall);
    EXPECT_EQ(got.portable, c.expected.portable);
    EXPECT_EQ(got.silent, c.expected.silent);
    EXPECT_EQ(got.background, c.expected.background);
}

// Place 0 normally holds the program path: in the last row --portable there is ignored and
// --silent at place 1 counts, and RepeatedOption fills it with a dummy x. Row names become test
// names, so each must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartOptionsTest,
    ::testing::Values(
        Case{"ProgramOnly", {L"Pellix.exe"}, options(false, false, false, false)},
        Case{"NoArgumentsAtAll", {}, options(false, false, false, false)},
        Case{"EveryOption",
             {L"Pellix.exe", L"--silent", L"--background", L"--portable", L"--uninstall"},
             options(true, true, true, true)},
        Case{"UninstallWithPortable",
             {L"Pellix.exe", L"--portable", L"--uninstall"},
             options(true, true, false, false)},
        Case{
            "RepeatedOption", {L"x", L"--silent", L"--silent"}, options(false, false, true, false)},
        Case{"WrongCase",
             {L"Pellix.exe", L"--Background", L"--PORTABLE", L"--Uninstall", L"--siLent"},
             options(false, false, false, false)},
        Case{"AppendedOrPrefixedText",
             {L"Pellix.exe", L"--portable=1", L"--silentx", L" --background", L"-uninstall",
              L"--background "},
             options(false, false, false, false)},
        Case{"UnknownArgumentsIgnored",
             {L"Pellix.exe", L"/S", L"hello", L"--portable"},
             options(false, true, false, false)},
        // Only --background counts in the program-path position.
        Case{"BackgroundAsFirstArgument", {L"--background"}, options(false, false, false, true)},
        Case{"OthersNotAsFirstArgument", {L"--uninstall"}, options(false, false, false, false)},
        Case{"PortableNotAsFirstArgument",
             {L"--portable", L"--silent"},
             options(false, false, true, false)}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pellix
