// pellix-fix's options, modes and exit statuses, run in-process on the
// shipped data.
#include "explain_table.hpp"
#include "fix_tool.hpp"
#include "pellix/correct.hpp"
#include "text_fixer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

int process_number() {
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

ToolRun run(std::vector<std::string> arguments, std::string_view input = "",
            std::string_view input_error = "") {
    int reads = 0;
    const pellix::fix_tool::StandardInput standard_input = [&] {
        EXPECT_EQ(++reads, 1) << "standard input read twice";
        return pellix::fix_tool::InputText{std::string(input), std::string(input_error)};
    };
    std::ostringstream out;
    std::ostringstream err;
    ToolRun result;
    result.status = pellix::fix_tool::run_fix_tool(arguments, standard_input, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// A stream whose every write fails, as on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// A file in the temporary folder, named after the running test (ctest runs
// tests in parallel processes), removed with the object.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view content) {
        static int count = 0;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process number keeps apart runs of the same test from different trees.
        path_ = std::filesystem::temp_directory_path() /
                ("pellix-fix-" + std::to_string(process_number()) + "-" +
                 std::string(test->name()) + "-" + std::to_string(++count) + ".txt");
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

// Every input that cannot be read (here a folder, which opens but does not
// read on Linux and does not open on Windows) stops the run with its name and
// the system's reason, before anything is written.
TEST(FixTool, InputThatCannotBeReadExitsWith1WithTheReason) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{folder}, {"--words", folder}, {"--learned", folder}}) {
        const ToolRun r = run(arguments, "teh ");
        EXPECT_EQ(r.status, 1) << arguments[0];
        EXPECT_EQ(r.err.rfind("pellix-fix: cannot read " + folder + ": ", 0), 0U) << r.err;
        EXPECT_GT(r.err.size(), ("pellix-fix: cannot read " + folder + ": \n").size()) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    const ToolRun piped = run({}, "teh ", "Is a directory");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err, "pellix-fix: cannot read standard input: Is a directory\n");
    EXPECT_TRUE(piped.out.empty());
}

TEST(FixTool, OutputThatCannotBeWrittenExitsWith1) {
    FailingBuffer failing;
    std::ostream out(&failing);
    std::ostringstream err;
    const pellix::fix_tool::StandardInput input = [] {
        return pellix::fix_tool::InputText{"teh ", ""};
    };
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"--words"}, {"--explain", "teh"}}) {
        out.clear();
        err.str("");
        EXPECT_EQ(pellix::fix_tool::run_fix_tool(arguments, input, out, err), 1);
        EXPECT_EQ(err.str().rfind("pellix-fix: cannot write the output", 0), 0U) << err.str();
    }
}

TEST(FixTool, DashIsStandardInputAndDoubleDashEndsTheOptions) {
    const TemporaryFile file("adn ");
    const ToolRun r = run({file.name(), "-", "--", "-", "--words"}, "teh ");
    EXPECT_EQ(r.status, 1); // a file named "--words" does not exist
    EXPECT_NE(r.err.find("cannot read --words: "), std::string::npos) << r.err;
    const ToolRun mixed = run({file.name(), "-", "-"}, "teh ");
    EXPECT_EQ(mixed.status, 0);
    EXPECT_EQ(mixed.out, "and the "); // the second "-" finds standard input at its end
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

// A slip onto a neighbouring key is one on the board named: u is next to z
// on QWERTZ, z next to e and m next to l on AZERTY.
TEST(FixTool, EachLayoutPricesSlipsOnItsOwnBoard) {
    const struct {
        const char* layout;
        const char* out;
    } cases[] = {{"standard", "lay\nthz\naml\n"},
                 {"qwertz", "lazy\nthz\naml\n"},
                 {"azerty", "lay\nthe\nall\n"}};
    for (const auto& c : cases) {
        const ToolRun r = run({"--layout", c.layout, "--words"}, "lauy\nthz\naml\n");
        EXPECT_EQ(r.status, 0) << c.layout;
        EXPECT_EQ(r.out, c.out) << c.layout;
    }
}

TEST(FixTool, LearnedWordsAreLeftAlone) {
    const TemporaryFile learned("\xEF\xBB\xBF  teh \r\n\n\xFF\nadn\n"); // as the program reads it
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

// A word after the words before it: each contender's context gain, and what
// the decision would have been without them.
TEST(FixTool, ExplainShowsTheContextGainsAndWhetherTheyChangedTheDecision) {
    const ToolRun r = run({"--explain", "my credit cadr", "more than"});
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_TRUE(line.ends_with("\tkeyboard_explains\tcontext_gain")) << line;
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("card\t") && line.ends_with("\t3.00")) << line;
    EXPECT_NE(r.out.find("decision: card (fix)\ncontext changed the decision: yes (without it: "
                         "none (lead too small))\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("decision: none (known word)\ncontext changed the decision: no\n"),
              std::string::npos)
        << r.out;
}

TEST(FixTool, ExplainListsSplitsAmongTheRankedWords) {
    const ToolRun r = run({"--explain", "andthe"});
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line); // the header
    std::getline(lines, line);
    // The split leads, with both words' scores and the missed space's cost.
    EXPECT_EQ(line.rfind("and the\t", 0), 0U) << line;
    EXPECT_NE(line.find("+"), std::string::npos) << line;
    EXPECT_NE(line.find("\t1\t0.50\tinf\t"), std::string::npos) << line;
    std::getline(lines, line);
    EXPECT_EQ(line.find(' '), std::string::npos) << line; // then the ranked words
    EXPECT_NE(r.out.find("decision: and the (split)\n"), std::string::npos);
}

TEST(FixTool, ExplainNamesTheRuleThatLeavesAFixAlone) {
    const ToolRun r = run({"--explain", "fetchmail", "teh"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("decision: fetch mail (split)\nleft alone: compound split\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("left alone:"), r.out.rfind("left alone:")); // not for teh
}

// The evaluation scripts learn the rules' names from the tool: one line per
// rule of the table, the name --explain prints for it.
TEST(FixTool, CautionRulesListsEveryRuleByTheNameExplainPrints) {
    const ToolRun r = run({"--caution-rules"});
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string line;
    std::size_t rows = 0;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_TRUE(pellix::caution_named(line.substr(tab + 1)).has_value()) << line;
        ++rows;
    }
    EXPECT_EQ(rows, pellix::caution_rules().size());
    EXPECT_NE(r.out.find("CompoundSplit\tcompound split\n"), std::string::npos) << r.out;
}

} // namespace
