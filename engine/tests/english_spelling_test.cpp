// The English varieties: a fix in the chosen variety's spelling, the
// spellings of one word competing as one, every variety's spelling left as
// typed, and the spelling text read line by line.
#include "pellix/correct.hpp"
#include "pellix/engine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using pellix::EnglishSpelling;

// One engine for all tests that use the shipped texts. It is not const, because fix_in switches
// its variety for each call.
pellix::Engine& shipped_engine() {
    static pellix::Engine engine =
        pellix::Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    return engine;
}

// Switches the shared engine to the variety, corrects the word and switches back, so a call does
// not depend on the one before. A context of nullopt means that no text before the word is given,
// which is not the same as an empty text.
std::optional<std::string> fix_in(EnglishSpelling spelling, std::string_view typed,
                                  std::optional<std::string_view> context = std::nullopt) {
    pellix::Engine& engine = shipped_engine();
    pellix::set_spelling(engine, spelling);
    // The result owns its characters, so it stays valid after the variety is changed back below.
    std::optional<std::string> fix = pellix::correct_word(engine, typed, context, false);
    pellix::set_spelling(engine, EnglishSpelling::American);
    return fix;
}

constexpr auto AMERICAN = EnglishSpelling::American;
constexpr auto BRITISH = EnglishSpelling::British;
constexpr auto OXFORD = EnglishSpelling::BritishOxford;
constexpr auto CANADIAN = EnglishSpelling::Canadian;

// A fix of nullopt means that the word must be left as typed.
struct FixCase {
    EnglishSpelling spelling;
    std::string_view typed;
    std::optional<std::string_view> fix;
};

TEST(EnglishSpelling, FixesAreWrittenInTheChosenVariety) {
    // The same typing is tried under several varieties, so that only the variety can account for
    // the different spellings.
    const FixCase cases[] = {
        {AMERICAN, "flavr", "flavor"},
        {BRITISH, "flavr", "flavour"},
        {OXFORD, "flavr", "flavour"},
        {CANADIAN, "flavr", "flavour"},
        {AMERICAN, "neighbr", "neighbor"},
        {BRITISH, "neighbr", "neighbour"},
        {CANADIAN, "neighbur", "neighbour"},
        {BRITISH, "colur", "colour"},
        {AMERICAN, "colur", "color"},
        // center leads cent too little alone; as center and centre together
        // the word leads it enough.
        {AMERICAN, "centr", std::nullopt},
        {BRITISH, "centr", "centre"},
        {CANADIAN, "centr", "centre"},
        {OXFORD, "centr", "centre"},
        // Words no variety spells otherwise are fixed as before.
        {BRITISH, "teh", "the"},
        {CANADIAN, "recieve", "receive"},
    };
    for (const FixCase& c : cases) {
        // Two optionals are compared: no fix equals only no fix, and an unexpected one fails even
        // where none was wanted.
        EXPECT_EQ(fix_in(c.spelling, c.typed), c.fix)
            << pellix::english_spelling_name(c.spelling) << " " << c.typed;
    }
}

TEST(EnglishSpelling, TheWordsBeforeDecideInTheVarietyToo) {
    // The context is the text up to the typed word, its last space included. It may help to choose
    // the word, but the spelling still follows the variety.
    EXPECT_EQ(fix_in(BRITISH, "flavr", "a strong "), "flavour");
    EXPECT_EQ(fix_in(AMERICAN, "flavr", "a strong "), "flavor");
}

TEST(EnglishSpelling, EveryVarietysSpellingIsLeftAsTyped) {
    // The words come in pairs, two spellings of one word. Under each variety both must stay, so
    // "colour" is not turned into "color" in American either.
    const std::string_view spellings[] = {
        "color",   "colour", "organize", "organise", "center",    "centre",  "analyze",
        "analyse", "flavor", "flavour",  "traveled", "travelled", "catalog", "catalogue"};
    for (const EnglishSpelling spelling : {AMERICAN, BRITISH, OXFORD, CANADIAN}) {
        for (const std::string_view word : spellings) {
            EXPECT_EQ(fix_in(spelling, word), std::nullopt)
                << pellix::english_spelling_name(spelling) << " " << word;
        }
    }
}

TEST(EnglishSpelling, NamesReadBackAndUnknownNamesAreNone) {
    for (const EnglishSpelling spelling : {AMERICAN, BRITISH, OXFORD, CANADIAN}) {
        // Going from the value to its name and back must give the same value, so no two of the
        // four can share a name.
        EXPECT_EQ(pellix::english_spelling_named(pellix::english_spelling_name(spelling)),
                  spelling);
    }
    // Names are matched exactly: a capital, a trailing space, an ending that is not part of a name
    // and the empty string all give nothing.
    for (const std::string_view name : {"", "British", "australian", "british_z", "american "}) {
        EXPECT_EQ(pellix::english_spelling_named(name), std::nullopt) << name;
    }
}

// A small text: its groups, a marked spelling, a dash and malformed lines.
constexpr std::string_view LEXICON = "color 500\n"
                                     "colour 400\n"
                                     "meter 450\n"
                                     "metre 300\n"
                                     "tire 420\n"
                                     "tyre 260\n";
// A valid line has four fields split by single spaces. The second is the British spelling and the
// third the Oxford one, where a dash means there is none. The equals sign marks a spelling that
// stays in every variety. Two spaces in a row make an empty field, which spoils the line, as does
// a sign with no word after it.
constexpr std::string_view SPELLINGS = "color colour colour colour\r\n"
                                       "=meter metre metre metre\n"
                                       "tire tyre - tire\n"
                                       "one two three\n"
                                       "a b c d e\n"
                                       "x  y z\n"
                                       "= y z w\n";

TEST(EnglishSpelling, TheTextGivesEachVarietyItsSpelling) {
    pellix::Engine engine = pellix::Engine::build(LEXICON, "");
    pellix::set_spelling(engine, BRITISH, SPELLINGS);
    EXPECT_EQ(pellix::engine_spelling(engine), BRITISH);
    // Found in the first field and answered with the second. That line ends in CR LF, which must
    // not spoil its last field.
    EXPECT_EQ(pellix::spelled_in_variety(engine, "color"), "colour");
    EXPECT_EQ(pellix::spelled_in_variety(engine, "tire"), "tyre");
    EXPECT_EQ(pellix::spelled_in_variety(engine, "meter"), "meter")
        << "a spelling every variety accepts is never respelled";
    EXPECT_EQ(pellix::spelled_in_variety(engine, "two"), "two") << "a line of three fields";
    EXPECT_EQ(pellix::spelled_in_variety(engine, "b"), "b") << "a line of five fields";
    EXPECT_EQ(pellix::spelled_in_variety(engine, "y"), "y") << "an empty or bare marked field";

    // A new call replaces the earlier choice: "tire" gave "tyre" under British and now stays,
    // since the Oxford field of its line is a dash.
    pellix::set_spelling(engine, OXFORD, SPELLINGS);
    EXPECT_EQ(pellix::spelled_in_variety(engine, "tire"), "tire") << "no Oxford spelling: as it is";
    // With no Oxford spelling to turn to, the other form stays as well and is not changed to
    // "tire".
    EXPECT_EQ(pellix::spelled_in_variety(engine, "tyre"), "tyre");

    // American does not respell even where a line has an American form: "colour" stays, although
    // its line begins with "color".
    pellix::set_spelling(engine, AMERICAN, SPELLINGS);
    EXPECT_EQ(pellix::spelled_in_variety(engine, "colour"), "colour")
        << "American keeps the engine's own decisions";
}

} // namespace
