// pellix-fix's options, modes and exit statuses, run in-process on the
// shipped data.
#include "explain_table.hpp"
#include "fix_tool.hpp"
#include "text_fixer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

ToolRun run(std::vector<std::string> arguments, std::string_view input = "") {
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    std::ostringstream err;
    ToolRun result;
    result.status = pellix::fix_tool::run_fix_tool(arguments, in, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// A file in the temporary folder, named after the running test (ctest runs
// tests in parallel processes), removed with the object.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view content) {
        static int count = 0;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        path_ =
            std::filesystem::temp_directory_path() /
            ("pellix-fix-" + std::string(test->name()) + "-" + std::to_string(++count) + ".txt");
        std::ofstream(path_, std::ios::binary) << content;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    std::string name() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

TEST(FixTool, BadOptionsExitWith2AndTheUsage) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                      {"--layout"},
                                                      {"--layout", "dvorak"},
                                                      {"--explain"},
                                                      {"--learned"},
                                                      {"file.txt", "--explain", "teh"}}) {
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments[0];
        EXPECT_NE(r.err.find("usage: pellix-fix"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: pellix-fix", 0), 0U);
}

TEST(FixTool, UnreadableFileExitsWith1NamingIt) {
    const std::string missing =
        (std::filesystem::temp_directory_path() / "pellix-fix-no-such-file.txt").string();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{missing}, {"--learned", missing, "--words"}}) {
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(missing), std::string::npos);
    }
}

TEST(FixTool, TextModeCorrectsStandardInputOrTheFiles) {
    const ToolRun piped = run({}, "I saw teh cat.\nadn \xFF then\n");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "I saw the cat.\nAnd \xFF then\n"); // a line end is white space

    const TemporaryFile first("teh ");
    const TemporaryFile second("recieve it\r\n");
    const ToolRun files = run({first.name(), "--", second.name()});
    EXPECT_EQ(files.status, 0);
    EXPECT_EQ(files.out, "the receive it\r\n");
}

TEST(FixTool, WordsModeKeepsLinesAndTheirEnds) {
    const ToolRun r = run({"--words", "--stats"}, "teh\nhello\r\nTeh\nim\nnot a word\nadn");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "the\nhello\r\nTeh\nI'm\nnot a word\nand");
    EXPECT_NE(r.err.find("words seen: 6\nwords changed: 3\nmean microseconds per word: "),
              std::string::npos);
}

TEST(FixTool, LearnedWordsAreLeftAlone) {
    const TemporaryFile learned("  teh \r\n\nadn\n");
    const ToolRun r = run({"--learned", learned.name(), "--words"}, "teh\nadn\nrecieve\n");
    EXPECT_EQ(r.out, "teh\nadn\nreceive\n");
}

TEST(FixTool, ExplainWritesTheTableAndTheDecision) {
    const ToolRun r = run({"--layout", "zuro", "--explain", "teh", "the", "zzzzzzzzzzzzzzzzzzzzz"});
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line,
              "word\tscore\tdistance\tkeyboard_cost\torthography_cost\tfinal\tkeyboard_explains");
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 4), "the\t");
    std::size_t rows = 1;
    while (std::getline(lines, line) && !line.starts_with("decision:")) {
        ++rows;
    }
    EXPECT_LE(rows, 20U);
    EXPECT_EQ(line, "decision: the (fix)");
    EXPECT_NE(r.out.find("decision: none (known word)\n"), std::string::npos);
    EXPECT_NE(r.out.find("decision: none (no candidates)\n"), std::string::npos);
}

} // namespace
