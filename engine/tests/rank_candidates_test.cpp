// The ranking and the decision. The ranking is checked against a plain
// linear scan written from the description (every candidate, textbook
// distances, stable sorts) on a dense generated lexicon; the decision's steps
// on small lexicons whose numbers are chosen here.
#include "../src/lib/rank_with_index.hpp"
#include "pellix/context.hpp"
#include "pellix/correct.hpp"

#include "textbook_distance.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using pellix::CostModel;
using pellix::Engine;
using pellix::testing_support::textbook_distance;

constexpr double INF = std::numeric_limits<double>::infinity();

struct Reference {
    std::string_view word;
    std::uint16_t score;
    double k;
    double o;
    double preliminary;
    double final_score;
};

// The ranking exactly as described, one candidate after the other.
std::vector<Reference> reference_ranking(const Engine& engine, std::string_view word) {
    std::vector<Reference> kept;
    const std::size_t length = word.size();
    if (length >= 33) {
        return kept;
    }
    const int limit = length <= 4 ? 2 : length <= 7 ? 3 : 4;
    const int operations = length <= 5 ? 1 : 2;
    std::string typed;
    pellix::anchored(typed, word);
    for (const pellix::CandidateEntry& entry : pellix::candidate_list(engine)) {
        const std::size_t n = entry.word.size();
        if ((n > length ? n - length : length - n) >= 4 ||
            textbook_distance(word, entry.word, false) > limit + 1) {
            continue;
        }
        const int d = textbook_distance(word, entry.word, true);
        if (d > limit) {
            continue;
        }
        std::string candidate;
        pellix::anchored(candidate, entry.word);
        const double k = d <= operations ? pellix::typing_cost(engine, typed, candidate,
                                                               CostModel::Keyboard, operations)
                                         : INF;
        kept.push_back(
            {entry.word, entry.score, k, INF, entry.score / 100.0 - std::min(1.5 * d, k), 0.0});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Reference& a, const Reference& b) {
        return a.preliminary > b.preliminary;
    });
    std::vector<Reference> ranked;
    for (std::size_t place = 0; place < kept.size(); ++place) {
        Reference r = kept[place];
        if (place < 50) {
            std::string candidate;
            pellix::anchored(candidate, r.word);
            r.o = 1.0 + pellix::typing_cost(engine, typed, candidate, CostModel::Orthography, 0);
        }
        r.final_score = r.score / 100.0 + std::log10(std::pow(10.0, -r.k) + std::pow(10.0, -r.o));
        if (std::isfinite(r.final_score)) {
            ranked.push_back(r);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Reference& a, const Reference& b) {
        return a.final_score > b.final_score;
    });
    return ranked;
}

std::optional<std::string> reference_decision(const Engine& engine, std::string_view word) {
    if (const auto replacement = pellix::contraction_replacement(engine, word)) {
        return std::string(*replacement);
    }
    if (word.size() < 3 || pellix::is_known_word(engine, word)) {
        return std::nullopt;
    }
    const std::vector<Reference> ranked = reference_ranking(engine, word);
    if (ranked.empty() || pellix::word_score(engine, ranked[0].word).value_or(0) < 250) {
        return std::nullopt;
    }
    if (ranked.size() >= 2 &&
        ranked[0].final_score - ranked[1].final_score < (ranked[0].k <= ranked[0].o ? 0.6 : 1.0)) {
        return std::nullopt;
    }
    return std::string(ranked[0].word);
}

std::string random_word(std::mt19937& rng, std::string_view letters, std::size_t length) {
    std::string word;
    for (std::size_t i = 0; i < length; ++i) {
        word += letters[rng() % letters.size()];
    }
    return word;
}

std::string edited(std::mt19937& rng, std::string word, std::string_view letters, int edits) {
    for (int e = 0; e < edits && !word.empty(); ++e) {
        const std::size_t at = rng() % word.size();
        switch (rng() % 4) {
        case 0:
            word.erase(at, 1);
            break;
        case 1:
            word.insert(at, 1, letters[rng() % letters.size()]);
            break;
        case 2:
            word[at] = letters[rng() % letters.size()];
            break;
        default:
            if (at + 1 < word.size()) {
                std::swap(word[at], word[at + 1]);
            }
        }
    }
    return word;
}

// A dense lexicon over few letters, in no particular score order, so that
// many words have more than 50 candidates within reach.
struct GeneratedLexicon {
    std::string lexicon;
    std::vector<std::string> words;
    std::string edit_costs = "ab\tba\t0.90\ne\ta\t1.20\nst\ts\t0.70\n^h\t^\t1.10\n"
                             "$\ts$\t2.75\nd\t\t2.40\nch\tsh\t1.30\nee\te\t0.60\n";

    explicit GeneratedLexicon(std::mt19937& rng, std::string_view letters) {
        std::set<std::string> seen;
        while (words.size() < 2500) {
            std::string word = random_word(rng, letters, 1 + rng() % 11);
            if (rng() % 20 == 0) {
                word.insert(rng() % word.size(), 1, '\'');
            }
            if (seen.insert(word).second) {
                words.push_back(word);
                lexicon += word + " " + std::to_string(100 + rng() % 600) + "\n";
            }
        }
    }
};

TEST(RankCandidates, MatchesThePlainLinearRankingOnGeneratedWords) {
    std::mt19937 rng(7);
    const std::string_view letters = "abcdehst";
    const GeneratedLexicon generated(rng, letters);
    const Engine engine = Engine::build(generated.lexicon, generated.edit_costs);
    std::size_t crowded = 0; // words with more candidates than get priced
    std::size_t decided = 0; // words whose decision was compared
    for (int round = 0; round < 100; ++round) {
        const std::string word = round % 4 == 0
                                     ? random_word(rng, letters, rng() % 14)
                                     : edited(rng, generated.words[rng() % generated.words.size()],
                                              letters, 1 + static_cast<int>(rng() % 3));
        const std::vector<Reference> expected = reference_ranking(engine, word);
        const std::vector<pellix::RankedCandidate> ranked = pellix::rank_candidates(engine, word);
        crowded += expected.size() > 50 ? 1 : 0;
        ASSERT_EQ(ranked.size(), expected.size()) << word;
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            ASSERT_EQ(ranked[i].word, expected[i].word) << word << " place " << i;
            EXPECT_DOUBLE_EQ(ranked[i].score, expected[i].final_score) << word << " place " << i;
            EXPECT_EQ(ranked[i].keyboard_explains, expected[i].k <= expected[i].o) << word;
        }
        // Where the word cannot be read as two words the decision is the
        // ranking's alone.
        if (pellix::split_candidates(engine, word).empty()) {
            EXPECT_EQ(pellix::find_fix(engine, word), reference_decision(engine, word)) << word;
            ++decided;
        }
    }
    EXPECT_GT(crowded, 5U); // the cut at 50 was exercised
    EXPECT_GT(decided, 50U);
}

// The early stop prices only what can still reach the leading places: cut at
// k, the ranking must be the full ranking's first k entries, figures included.
TEST(RankCandidates, LeadingEntriesAreTheFullRankingsFirstOnes) {
    std::mt19937 rng(11);
    const std::string_view letters = "abcdehst";
    const GeneratedLexicon generated(rng, letters);
    const Engine engine = Engine::build(generated.lexicon, generated.edit_costs);
    for (int round = 0; round < 150; ++round) {
        const std::string word = edited(rng, generated.words[rng() % generated.words.size()],
                                        letters, 1 + static_cast<int>(rng() % 3));
        const std::vector<pellix::CandidateDetail> full =
            pellix::rank_candidates_detailed(engine, word);
        for (const std::size_t k : {1U, 2U, 3U}) {
            const std::vector<pellix::CandidateDetail> leading =
                pellix::detail::rank_leading(engine, word, k);
            ASSERT_EQ(leading.size(), std::min(k, full.size())) << word << " k=" << k;
            for (std::size_t i = 0; i < leading.size(); ++i) {
                EXPECT_EQ(leading[i].word, full[i].word) << word << " k=" << k << " place " << i;
                EXPECT_EQ(leading[i].score, full[i].score) << word << " k=" << k;
                EXPECT_EQ(leading[i].keyboard_explains, full[i].keyboard_explains) << word;
            }
        }
    }
}

// What the decision is given: the full ranking's first entry, and its second
// wherever that is within the first one's lead (or within a larger lead the
// caller asks for); otherwise nothing within it.
TEST(RankCandidates, DecisionEntriesAgreeWithTheFullRanking) {
    std::mt19937 rng(23);
    const std::string_view letters = "abcdehst";
    const GeneratedLexicon generated(rng, letters);
    const Engine engine = Engine::build(generated.lexicon, generated.edit_costs);
    for (int round = 0; round < 300; ++round) {
        const std::string word = round % 5 == 0
                                     ? random_word(rng, letters, 3 + rng() % 10)
                                     : edited(rng, generated.words[rng() % generated.words.size()],
                                              letters, 1 + static_cast<int>(rng() % 4));
        const std::vector<pellix::CandidateDetail> full =
            pellix::rank_candidates_detailed(engine, word);
        if (full.empty()) {
            EXPECT_TRUE(pellix::detail::best_candidates(engine, word).empty()) << word;
            continue;
        }
        const double own_lead = full[0].keyboard_explains ? 0.6 : 1.0;
        // 0: the first entry's own lead; 2.0 and 3.5: larger ones asked for.
        for (const double asked : {0.0, 2.0, 3.5}) {
            const std::vector<pellix::CandidateDetail> best =
                asked == 0.0 ? pellix::detail::best_candidates(engine, word)
                             : pellix::detail::best_candidates_within(engine, word, asked);
            ASSERT_FALSE(best.empty()) << word;
            EXPECT_EQ(best[0].word, full[0].word) << word << " lead " << asked;
            EXPECT_EQ(best[0].score, full[0].score) << word << " lead " << asked;
            EXPECT_EQ(best[0].keyboard_explains, full[0].keyboard_explains) << word;
            const double within = full[0].score - std::max(own_lead, asked);
            if (full.size() >= 2 && full[1].score >= within) {
                ASSERT_GE(best.size(), 2U) << word << " lead " << asked;
                EXPECT_EQ(best[1].word, full[1].word) << word << " lead " << asked;
                EXPECT_EQ(best[1].score, full[1].score) << word << " lead " << asked;
            } else if (best.size() >= 2) {
                EXPECT_LT(best[1].score, within) << word << " lead " << asked;
            }
        }
    }
}

// The lead a decision works out for the caution layer (a far fix's, a short
// word's) is the one the full ranking and the splits give, wherever that is
// below the bound it is exact under.
TEST(RankCandidates, DecisionLeadAgreesWithTheFullRanking) {
    std::mt19937 rng(31);
    const std::string_view letters = "abcdehst";
    const GeneratedLexicon generated(rng, letters);
    const Engine engine = Engine::build(generated.lexicon, generated.edit_costs);
    std::size_t with_lead = 0;
    std::size_t below_bound = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string word = edited(rng, generated.words[rng() % generated.words.size()],
                                        letters, 1 + static_cast<int>(rng() % 4));
        const pellix::FixDecision decision = pellix::find_fix_explained(engine, word, true);
        EXPECT_EQ(pellix::find_fix_explained(engine, word).fix, decision.fix) << word;
        if (!decision.lead) {
            continue;
        }
        ASSERT_EQ(decision.reason, pellix::FixReason::Fix) << word;
        ++with_lead;
        std::vector<double> scores;
        const std::vector<pellix::CandidateDetail> full =
            pellix::rank_candidates_detailed(engine, word);
        for (std::size_t i = 0; i < std::min<std::size_t>(full.size(), 2); ++i) {
            scores.push_back(full[i].score);
        }
        const std::vector<pellix::SplitCandidate> splits = pellix::split_candidates(engine, word);
        for (std::size_t i = 0; i < std::min<std::size_t>(splits.size(), 2); ++i) {
            scores.push_back(splits[i].score);
        }
        std::sort(scores.begin(), scores.end(), std::greater<>());
        const double lead =
            scores.size() >= 2 ? scores[0] - scores[1] : std::numeric_limits<double>::infinity();
        if (lead < pellix::LEAD_EXACT_BELOW) {
            ++below_bound;
            EXPECT_EQ(*decision.lead, lead) << word;
        } else {
            EXPECT_GE(*decision.lead, pellix::LEAD_EXACT_BELOW) << word;
        }
    }
    EXPECT_GT(with_lead, 20U);
    EXPECT_GT(below_bound, 5U);
}

// The decision with the words before as described: the full ranking's best
// four and the best two splits, each with its clamped gain, sorted stably;
// the lead the smaller of the one with gains and the best's alone.
pellix::FixDecision reference_in_context(const Engine& engine, std::string_view word,
                                         const pellix::WordsBefore& before) {
    struct Contender {
        double score;
        double alone;
        bool rare;
        double lead_needed;
        std::string text;
        bool split;
    };
    auto gain = [&](std::string_view contender) {
        return std::clamp(pellix::context_gain(engine, before, contender).value_or(0.0), -3.0, 3.0);
    };
    std::vector<Contender> contenders;
    const std::vector<pellix::CandidateDetail> full =
        pellix::rank_candidates_detailed(engine, word);
    for (std::size_t i = 0; i < std::min<std::size_t>(full.size(), 4); ++i) {
        const pellix::CandidateDetail& c = full[i];
        contenders.push_back({c.score + gain(c.word), c.score,
                              pellix::word_score(engine, c.word).value_or(0) < 250,
                              c.keyboard_explains ? 0.6 : 1.0, std::string(c.word), false});
    }
    const std::vector<pellix::SplitCandidate> splits = pellix::split_candidates(engine, word);
    for (std::size_t i = 0; i < std::min<std::size_t>(splits.size(), 2); ++i) {
        const pellix::SplitCandidate& s = splits[i];
        contenders.push_back({s.score + gain(s.first), s.score,
                              std::min(s.first_score, s.second_score) < 250 || s.score < -1.5, 0.6,
                              pellix::split_text(s), true});
    }
    std::stable_sort(contenders.begin(), contenders.end(),
                     [](const Contender& a, const Contender& b) { return a.score > b.score; });
    if (contenders.empty()) {
        return {std::nullopt, pellix::FixReason::NoCandidates, std::nullopt};
    }
    const Contender& best = contenders[0];
    if (best.rare) {
        return {std::nullopt, pellix::FixReason::RareBest, std::nullopt};
    }
    double lead = INF;
    double lead_alone = INF;
    for (std::size_t i = 1; i < contenders.size(); ++i) {
        lead = std::min(lead, best.score - contenders[i].score);
        lead_alone = std::min(lead_alone, best.alone - contenders[i].alone);
    }
    if (lead < best.lead_needed) {
        return {std::nullopt, pellix::FixReason::LeadTooSmall, std::nullopt};
    }
    if (best.split) {
        return {best.text, pellix::FixReason::Split, std::nullopt};
    }
    return {best.text, pellix::FixReason::Fix, std::min(lead, lead_alone)};
}

// Where the words before are known, the decision and a fix's lead (exact
// below the bound it is given under) are the ones the full ranking gives,
// however the ranking finds its leading entries; the lead is given wherever
// the caution layer weighs it (a far fix's, a short word's). The model's
// gains, spread over the whole clamped range, often reorder the leading four.
TEST(RankCandidates, DecisionInContextAgreesWithTheFullRanking) {
    std::mt19937 rng(41);
    const std::string_view letters = "abcdehst";
    const GeneratedLexicon generated(rng, letters);
    const std::vector<std::string> contexts = {generated.words[0], generated.words[1],
                                               generated.words[2]};
    std::string model;
    for (const std::string& v : contexts) {
        model += v + "\t-0.8\n";
        for (int i = 0; i < 900; ++i) {
            const double gain = static_cast<double>(rng() % 160) / 20.0 - 4.0;
            model += v + " " + generated.words[rng() % generated.words.size()] + "\t" +
                     std::to_string(gain) + "\n";
        }
    }
    const std::string pair = contexts[1] + " " + contexts[0];
    model += pair + " *\t0.4\n";
    for (int i = 0; i < 300; ++i) {
        const double gain = static_cast<double>(rng() % 160) / 20.0 - 4.0;
        model += pair + " " + generated.words[rng() % generated.words.size()] + "\t" +
                 std::to_string(gain) + "\n";
    }
    const Engine engine = Engine::build(generated.lexicon, generated.edit_costs, model);
    const pellix::WordsBefore befores[] = {
        {contexts[0], ""}, {contexts[0], contexts[1]}, {contexts[2], "x"}};
    std::size_t changed = 0; // decisions the gains changed
    std::size_t leads = 0;   // leads compared below their bound
    for (int round = 0; round < 400; ++round) {
        const std::string word = edited(rng, generated.words[rng() % generated.words.size()],
                                        letters, 1 + static_cast<int>(rng() % 3));
        const pellix::WordsBefore& before = befores[round % std::size(befores)];
        const pellix::FixDecision expected = reference_in_context(engine, word, before);
        const pellix::FixDecision decision =
            pellix::find_fix_explained(engine, word, true, &before);
        if (pellix::is_known_word(engine, word) || word.size() < 3) {
            continue;
        }
        ASSERT_EQ(decision.reason, expected.reason) << word << " after " << before.previous;
        ASSERT_EQ(decision.fix, expected.fix) << word << " after " << before.previous;
        changed += decision.fix != pellix::find_fix(engine, word) ? 1 : 0;
        const bool weighed =
            expected.reason == pellix::FixReason::Fix &&
            (word.size() <= 5 || textbook_distance(word, *expected.fix, true) >= 2);
        EXPECT_TRUE(!weighed || decision.lead) << word << " after " << before.previous;
        if (decision.lead) {
            ASSERT_TRUE(expected.lead) << word;
            if (*expected.lead < pellix::LEAD_EXACT_BELOW) {
                EXPECT_EQ(*decision.lead, *expected.lead) << word << " after " << before.previous;
                ++leads;
            } else {
                EXPECT_GE(*decision.lead, pellix::LEAD_EXACT_BELOW) << word;
            }
        }
    }
    EXPECT_GT(changed, 20U);
    EXPECT_GT(leads, 20U);
}

// With the shipped rules a far fix's lead is priced twice over the same
// hits, the second time reusing the typed word's rules of the first (which
// once pointed into a word the first pricing had freed).
TEST(RankCandidates, AShippedFarFixGetsItsLeadFromTheSameHits) {
    const Engine engine =
        Engine::build(pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    for (const char* word : {"descriminators", "accomodation", "definately"}) {
        const pellix::FixDecision decision = pellix::find_fix_explained(engine, word, true);
        EXPECT_EQ(decision.fix, pellix::find_fix(engine, word)) << word;
    }
    EXPECT_TRUE(pellix::find_fix_explained(engine, "descriminators", true).fix.has_value());
}

TEST(RankCandidates, DetailsAgreeWithTheRanking) {
    const Engine engine = Engine::build("the 773\nten 547\nthe's 300\ntea 500\n", "");
    const auto detailed = pellix::rank_candidates_detailed(engine, "teh");
    const auto ranked = pellix::rank_candidates(engine, "teh");
    ASSERT_EQ(detailed.size(), ranked.size());
    ASSERT_FALSE(detailed.empty());
    EXPECT_EQ(detailed[0].word, "the");
    EXPECT_EQ(detailed[0].distance, 1);
    EXPECT_NEAR(detailed[0].keyboard_cost, 1.52, 1e-9);
    EXPECT_NEAR(detailed[0].orthography_cost, 1.0 + 3.0, 1e-9); // penalty and a swap
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        EXPECT_EQ(detailed[i].word, ranked[i].word);
        EXPECT_EQ(detailed[i].score, ranked[i].score);
    }
}

TEST(RankCandidates, WordsOfMoreThan32BytesHaveNone) {
    const std::string long_word(33, 'a');
    const std::string lexicon = std::string(32, 'a') + " 600\n"; // outlives the engine
    const Engine engine = Engine::build(lexicon, "");
    EXPECT_TRUE(pellix::rank_candidates(engine, long_word).empty());
    EXPECT_EQ(pellix::rank_candidates(engine, std::string(31, 'a')).size(), 1U);
}

struct DecisionCase {
    std::string_view lexicon;
    std::string_view edit_costs;
    std::string_view word;
    pellix::FixReason reason;
    std::optional<std::string_view> fix;
};

void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << c.word << " with " << c.lexicon;
}

class Decision : public testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, EndsAtTheRightStep) {
    const DecisionCase& c = GetParam();
    const Engine engine = Engine::build(c.lexicon, c.edit_costs);
    const pellix::FixDecision decision = pellix::find_fix_explained(engine, c.word);
    EXPECT_EQ(decision.reason, c.reason);
    EXPECT_EQ(decision.fix, c.fix);
    EXPECT_EQ(pellix::find_fix(engine, c.word), c.fix);
}

using pellix::FixReason;

// waht: what by a swap (K 1.52, O 4.0, final S/100 - 1.518), want by the
// neighbouring h/n (K 1.7, O 3.25, final S/100 - 1.688). With what at 487 the
// lead over want at 450 is 0.54, below the keyboard's 0.6; at 400 it is 0.84.
INSTANTIATE_TEST_SUITE_P(
    Steps, Decision,
    testing::Values(
        DecisionCase{"what 487\nwant 450\n", "", "waht", FixReason::LeadTooSmall, std::nullopt},
        DecisionCase{"what 487\nwant 400\n", "", "waht", FixReason::Fix, "what"},
        // receive by a swap (K 1.52) or by the rule ie for ei; relieve (final 2.864)
        // by one substitution. With the rule at 0.30 (O 1.3 < K) the orthography
        // model explains better and a lead of 0.80 is below the 1.0 it then needs;
        // with the rule at 0.60 the keyboard explains and 0.64 is enough.
        DecisionCase{"receive 476\nrelieve 614\n", "ei\tie\t0.30\n", "recieve",
                     FixReason::LeadTooSmall, std::nullopt},
        DecisionCase{"receive 476\nrelieve 614\n", "ei\tie\t0.60\n", "recieve", FixReason::Fix,
                     "receive"},
        // A rare best blocks the fix, even when a common word comes second.
        DecisionCase{"aardvark 239\n", "", "aardvak", FixReason::RareBest, std::nullopt},
        DecisionCase{"aardvark 249\naardvarks 300\n", "", "aardvak", FixReason::RareBest,
                     std::nullopt},
        // A single candidate needs no lead, only the score.
        DecisionCase{"aardvark 250\n", "", "aardvak", FixReason::Fix, "aardvark"},
        // Equal final scores: the lead of 0 blocks.
        DecisionCase{"abcd 400\nabce 400\n", "", "abcq", FixReason::LeadTooSmall, std::nullopt},
        DecisionCase{"the 773\n", "", "xyzzy", FixReason::NoCandidates, std::nullopt},
        DecisionCase{"the 773\n", "", "th", FixReason::TooShort, std::nullopt},
        DecisionCase{"the 773\nteh 0\n", "", "teh", FixReason::KnownWord, std::nullopt},
        // Contraction rules come first, for two-letter and known words too.
        DecisionCase{"in 700\nim => I'm\n", "", "im", FixReason::Contraction, "I'm"},
        DecisionCase{"shits 200\nshits => shit's\n", "", "shits", FixReason::Contraction,
                     "shit's"}));

TEST(Decision, TiesKeepThePreliminaryOrder) {
    const Engine engine = Engine::build("abcd 400\nabce 400\n", "");
    const auto ranked = pellix::rank_candidates(engine, "abcq");
    ASSERT_EQ(ranked.size(), 2U);
    EXPECT_EQ(ranked[0].word, "abcd");
    EXPECT_EQ(ranked[0].score, ranked[1].score);
}

TEST(Decision, LearnedWordsAreNeverReplaced) {
    Engine engine = Engine::build("the 773\n", "");
    ASSERT_EQ(pellix::find_fix(engine, "teh"), "the");
    pellix::learn_word(engine, "Teh");
    EXPECT_EQ(pellix::find_fix_explained(engine, "teh").reason, FixReason::KnownWord);
}

TEST(Decision, TheLayoutChangesWhichSubstitutionsAreCheap) {
    // On the standard keyboard s is next to a; on Zuro it is not.
    Engine engine = Engine::build("bad 600\nbud 590\n", "");
    const auto standard = pellix::rank_candidates_detailed(engine, "bsd");
    pellix::set_layout(engine, pellix::LayoutId::Zuro);
    const auto zuro = pellix::rank_candidates_detailed(engine, "bsd");
    ASSERT_FALSE(standard.empty());
    ASSERT_FALSE(zuro.empty());
    EXPECT_NEAR(standard[0].keyboard_cost, 1.7, 1e-9);
    EXPECT_EQ(standard[0].word, "bad");
    EXPECT_NEAR(zuro[0].keyboard_cost, 3.3, 1e-9);
}

TEST(Decision, TheStandardBoardsLettersChangeWhichSubstitutionsAreCheap) {
    // On QWERTZ u is next to z; on QWERTY it is not, and on Zuro the board's
    // letters do not count.
    Engine engine = Engine::build("lazy 600\nlaud 590\n", "");
    const auto qwerty = pellix::rank_candidates_detailed(engine, "lauy");
    pellix::set_standard_board(engine,
                               *pellix::standard_board("qwertzuiop", "asdfghjkl", " yxcvbnm"));
    const auto qwertz = pellix::rank_candidates_detailed(engine, "lauy");
    pellix::set_layout(engine, pellix::LayoutId::Zuro);
    const auto zuro = pellix::rank_candidates_detailed(engine, "lauy");
    pellix::set_layout(engine, pellix::LayoutId::Standard);
    pellix::set_standard_board(engine, pellix::qwerty_board());
    const auto qwerty_again = pellix::rank_candidates_detailed(engine, "lauy");
    ASSERT_FALSE(qwertz.empty());
    EXPECT_EQ(qwertz[0].word, "lazy");
    EXPECT_NEAR(qwertz[0].keyboard_cost, 1.7, 1e-9);
    for (const auto* other : {&qwerty, &zuro, &qwerty_again}) {
        const auto lazy = std::find_if(other->begin(), other->end(),
                                       [](const auto& c) { return c.word == "lazy"; });
        EXPECT_TRUE(lazy == other->end() || lazy->keyboard_cost > 1.7 + 1e-9);
    }
}

} // namespace
