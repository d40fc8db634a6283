// The caution layer on the shipped data: each rule leaves alone what the
// writer meant (found in real mail and prose, where the decision alone
// changed it), the rule that does it is the one named, and the listed
// examples of the decision keep their fixes.
#include "pellix/correct.hpp"
#include "pellix/languages.hpp"

#include "escaped_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

using pellix::Caution;
using pellix::Engine;
using pellix::testing_support::escaped;

const Engine& shipped_engine() {
    static const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    return engine;
}

// The shipped engine with these other languages chosen.
const Engine& engine_writing(pellix::LanguageSet languages) {
    static std::map<pellix::LanguageSet, Engine> engines;
    auto [at, added] = engines.try_emplace(languages);
    if (added) {
        at->second =
            Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
        pellix::set_languages(at->second, languages);
    }
    return at->second;
}

constexpr pellix::LanguageSet FRENCH = pellix::language_bit(pellix::Language::French);

struct CautionCase {
    std::string_view word;
    std::string_view context;
    std::optional<std::string_view> expected;             // nothing: left as typed
    Caution rule = Caution::None;                         // the rule that leaves it alone
    pellix::LanguageSet languages = pellix::NO_LANGUAGES; // the other languages chosen
};

void PrintTo(const CautionCase& c, std::ostream* os) {
    *os << '"' << escaped(c.word) << "\" after \"" << escaped(c.context) << '"';
}

class CautionLayer : public testing::TestWithParam<CautionCase> {};

TEST_P(CautionLayer, LeavesAloneWhatTheWriterMeant) {
    const CautionCase& c = GetParam();
    const Engine& engine = engine_writing(c.languages);
    EXPECT_EQ(pellix::correct_word_in_context(engine, c.word, c.context), c.expected);

    std::string lower(c.word);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char ch) {
        return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    });
    const pellix::FixDecision decision = pellix::find_fix_explained(engine, lower);
    const bool capitalised = c.word.front() >= 'A' && c.word.front() <= 'Z';
    EXPECT_EQ(pellix::caution(engine, lower, capitalised, decision, c.context), c.rule);
    if (c.rule != Caution::None) {
        EXPECT_TRUE(decision.fix.has_value()) << "the decision alone would leave it too";
    }
}

const CautionCase CASES[] = {
    // Drawn out; a key that bounced is still fixed.
    CautionCase{"looong", "that is ", std::nullopt, Caution::DrawnOut},
    CautionCase{"willl", "it ", "will"},
    // Hashtags and options; the second part of a hyphenated word is not.
    CautionCase{"teh", "see #", std::nullopt, Caution::Tagged},
    CautionCase{"xdev", "find / -", std::nullopt, Caution::Tagged},
    CautionCase{"oldpackage", "using the --", std::nullopt, Caution::Tagged},
    CautionCase{"werror", "Configure with --disable-", std::nullopt, Caution::Tagged},
    CautionCase{"compatiblie", "coldfusion-", "compatible"},
    // A common word with a free prefix or suffix; a misspelled base is not.
    CautionCase{"ungranted", "are ", std::nullopt, Caution::Affixed},
    CautionCase{"nonwicked", "or the ", std::nullopt, Caution::Affixed},
    CautionCase{"featurism", "creeping ", std::nullopt, Caution::Affixed},
    CautionCase{"sillyness", "This ", "silliness"},
    // The word before an apostrophe stays; what follows it may be mended.
    CautionCase{"apt's", "That's just ", std::nullopt, Caution::BeforeApostrophe},
    CautionCase{"mv'ing", "about firstly ", std::nullopt, Caution::BeforeApostrophe},
    CautionCase{"did'nt", "I ", "didn't"}, CautionCase{"butdon't", "I know, ", "but don't"},
    CautionCase{"ican't", "and ", "I can't"},
    // A possessive keeps its apostrophe.
    CautionCase{"maintainer's", "done with the ", std::nullopt, Caution::Possessive},
    // An old verb form of a common word, a poet's elided e; a typo ending
    // in -eth, or an e left out inside a word, is still fixed.
    CautionCase{"lieth", "As much as ", std::nullopt, Caution::OldForm},
    CautionCase{"excelleth", "Light ", std::nullopt, Caution::OldForm},
    CautionCase{"occupieth", "Our eyes ", std::nullopt, Caution::OldForm},
    CautionCase{"op'ning", "in lawns and ", std::nullopt, Caution::OldForm},
    CautionCase{"overpower'd", "And ", std::nullopt, Caution::OldForm},
    CautionCase{"beneth", "the sky ", "beneath"}, CautionCase{"asl'ep", "was ", "asleep"},
    // A line already full of unknown words.
    CautionCase{"caint", "Ar mhaith le einne anseo ", std::nullopt, Caution::UnknownLine},
    CautionCase{"teh", "see mhaith einne\nthen ", "the"},
    // A line in a language the user chose: a fix into English alone is not
    // typed, one into a word the language has too is; without the language,
    // or on the English line after it, English fixes stand.
    CautionCase{"erxemple", "il faut comparer des chiffres par ", std::nullopt,
                Caution::LanguageLine, FRENCH},
    CautionCase{"invalde", "suivi de l'octet ", std::nullopt, Caution::LanguageLine, FRENCH},
    CautionCase{"invalde", "suivi de l'octet ", "invade"},
    CautionCase{"verison", "num\u00e9ro magique de ", "version", Caution::None, FRENCH},
    CautionCase{"teh", "suivi de l'octet\nsee ", "the", Caution::None, FRENCH},
    // Short content words run together: a compound; two words still split.
    CautionCase{"fetchmail", "use ", std::nullopt, Caution::CompoundSplit},
    CautionCase{"logfile", "the ", std::nullopt, Caution::CompoundSplit},
    CautionCase{"spellingis", "the ", "spelling is"},
    CautionCase{"backrubs", "such as ", std::nullopt, Caution::CompoundSplit},
    CautionCase{"outof", "got ", "out of"}, CautionCase{"ofthe", "most ", "of the"},
    // However common each word is, unless one is a word of grammar; a
    // hyphenated word's part is never split.
    CautionCase{"nameservers", "the ", std::nullopt, Caution::CompoundSplit},
    CautionCase{"makefiles", "upstream ", std::nullopt, Caution::CompoundSplit},
    CautionCase{"buildflags", "Use dpkg-", std::nullopt, Caution::CompoundSplit},
    CautionCase{"somekind", "there is ", "some kind"}, CautionCase{"sidesof", "both ", "sides of"},
    // Short content words that the model never saw together, after words it
    // knows: a compound; a pair it has seen still splits.
    CautionCase{"hardlink", "squelch the ", std::nullopt, Caution::UnseenPair},
    CautionCase{"shellcheck", "library with ", std::nullopt, Caution::UnseenPair},
    CautionCase{"goodjob", "a ", "good job"},
    // A changed first letter, a capitalised word, a short word: one slip.
    CautionCase{"mplayer", "redhat8 ", std::nullopt, Caution::NotOneSlip},
    CautionCase{"eircom", "telling ", std::nullopt, Caution::NotOneSlip},
    CautionCase{"Remsburg", "by John E. ", std::nullopt, Caution::NotOneSlip},
    CautionCase{"wav", "interesting ", std::nullopt, Caution::NotOneSlip},
    CautionCase{"Anyawy", "Thanks. ", "Anyway"},
    // Far fixes need a lead of 2; three letters a lead of 0.8 (also below).
    CautionCase{"gensub", "the ", std::nullopt, Caution::FarFix},
    CautionCase{"vad", "The verb is to ", std::nullopt, Caution::ShortWord},
    // No vowel: an abbreviation, unless the fix is among the commonest words.
    CautionCase{"wrt", "Update lintian overrides ", std::nullopt, Caution::Abbreviation},
    CautionCase{"smp", "the kernel ", std::nullopt, Caution::Abbreviation},
    CautionCase{"thw", "in ", "the"}, CautionCase{"wzs", "it ", "was"},
    // Two or more letters left out: a longer word, unless they stutter.
    CautionCase{"openssh", "to use ", std::nullopt, Caution::LettersDropped},
    CautionCase{"autopc", "the ", std::nullopt, Caution::LettersDropped},
    CautionCase{"chainiks", "the ", std::nullopt, Caution::LettersDropped},
    CautionCase{"dependendencies", "cross build ", "dependencies"},
    CautionCase{"definately", "does ", "definitely"},
    // A fix the words before make far less likely than it is alone, unless
    // it is a word of grammar.
    CautionCase{"anywya", "the ", std::nullopt, Caution::OutOfContext},
    CautionCase{"anywya", "said ", "anyway"}, CautionCase{"teh", "We ", "the"}};

INSTANTIATE_TEST_SUITE_P(HeldBack, CautionLayer, testing::ValuesIn(CASES));

// Each rule of the table is shown at work above; its name is its own and
// reads back as the rule.
TEST(CautionTable, EveryRuleHasACaseAndANameOfItsOwn) {
    std::set<std::string_view> names;
    for (const pellix::CautionRow& row : pellix::caution_rules()) {
        EXPECT_TRUE(std::any_of(std::begin(CASES), std::end(CASES),
                                [&](const CautionCase& c) { return c.rule == row.rule; }))
            << row.name << " has no case";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        EXPECT_EQ(pellix::caution_name(row.rule), row.name);
        EXPECT_EQ(pellix::caution_named(row.name), row.rule) << row.name;
        EXPECT_NE(row.holds, nullptr) << row.name;
    }
    EXPECT_EQ(pellix::caution_name(Caution::None), "none");
    EXPECT_EQ(pellix::caution_named("none"), Caution::None);
    EXPECT_EQ(pellix::caution_named("no such rule"), std::nullopt);
}

// Where the words before are not known to the model, a split is decided as
// without the model: the unseen pair needs them.
TEST(CautionUnseenPair, NeedsTheWordsBefore) {
    const Engine& engine = shipped_engine();
    EXPECT_EQ(pellix::correct_word(engine, "hardlink", std::nullopt, false), "hard link");
    EXPECT_EQ(pellix::correct_word_in_context(engine, "hardlink", "squelch the "), std::nullopt);
    EXPECT_EQ(pellix::correct_word_in_context(engine, "hardlink", "(2) "), "hard link");
}

// A three-letter word is fixed only with a lead of 0.8 over the next word.
TEST(CautionShortWord, NeedsALeadOverTheNextCandidate) {
    for (const auto& [lexicon, rule] :
         {std::pair{"the 700\n", Caution::None}, {"the 700\nthaw 690\n", Caution::ShortWord}}) {
        const Engine engine = Engine::build(lexicon, "");
        const pellix::FixDecision decision = pellix::find_fix_explained(engine, "thw");
        ASSERT_EQ(decision.fix, "the") << lexicon;
        EXPECT_EQ(pellix::caution(engine, "thw", false, decision, "in "), rule) << lexicon;
    }
}

// Chat shorthand and interjections are known words of the lexicon, never
// offered: typed on purpose, each was nearest to a common word.
TEST(ChatWords, AreKnownAndNeverOffered) {
    const Engine& engine = shipped_engine();
    for (const std::string_view word :
         {"thanx", "thx", "pls", "tmr", "oso", "onli", "hehe", "bzzt", "d'oh"}) {
        EXPECT_TRUE(pellix::is_known_word(engine, word)) << word;
        EXPECT_LT(pellix::word_score(engine, word).value_or(0), 150) << word;
    }
    EXPECT_EQ(pellix::correct_word_in_context(engine, "thanx", "oh ok, "), std::nullopt);
    EXPECT_EQ(pellix::correct_word_in_context(engine, "Bzzt", "to the fact. "), std::nullopt);
}

// The decision's listed examples keep their results through the layer.
TEST(CautionLayerKeeps, TheListedExamples) {
    const Engine& engine = shipped_engine();
    for (const auto& [typed, fixed] : {std::pair{"teh", "the"},
                                       {"thier", "their"},
                                       {"adn", "and"},
                                       {"recieve", "receive"},
                                       {"wrod", "word"},
                                       {"pengiun", "penguin"},
                                       {"zebrs", "zebra"}}) {
        EXPECT_EQ(pellix::correct_word(engine, typed, std::nullopt, false), fixed) << typed;
        EXPECT_EQ(pellix::correct_word_in_context(engine, typed, "We "), fixed) << typed;
    }
    for (const std::string_view typed : {"sould", "aardvak"}) {
        EXPECT_EQ(pellix::correct_word_in_context(engine, typed, "We "), std::nullopt) << typed;
    }
    EXPECT_EQ(pellix::correct_word_in_context(engine, "Teh", "Hello. "), "The");
    EXPECT_EQ(pellix::correct_word_in_context(engine, "Dont", "Yes. "), "Don't");
    EXPECT_EQ(pellix::correct_word_in_context(engine, "im", "and "), "I'm");
    EXPECT_EQ(pellix::correct_word_in_context(engine, "shits", "and "), "shit's");
}

} // namespace
