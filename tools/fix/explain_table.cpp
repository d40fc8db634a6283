// Writing the ranking table and the decision line of --explain.
#include "explain_table.hpp"

#include "pellix/correct.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace pellix::fix_tool {

namespace {

std::string decimal(double value, int decimals) {
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string_view reason_name(FixReason reason) {
    switch (reason) {
    case FixReason::Contraction:
        return "contraction";
    case FixReason::KnownWord:
        return "known word";
    case FixReason::TooShort:
        return "too short";
    case FixReason::NoCandidates:
        return "no candidates";
    case FixReason::RareBest:
        return "rare best";
    case FixReason::LeadTooSmall:
        return "lead too small";
    case FixReason::Fix:
        return "fix";
    }
    return "fix";
}

} // namespace

void write_explanation(std::ostream& out, const Engine& engine, std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    out << "word\tscore\tdistance\tkeyboard_cost\torthography_cost\tfinal\tkeyboard_explains\n";
    const std::vector<CandidateDetail> ranked = rank_candidates_detailed(engine, lower);
    const std::size_t rows = std::min(ranked.size(), EXPLAINED_ROWS);
    for (std::size_t i = 0; i < rows; ++i) {
        const CandidateDetail& c = ranked[i];
        out << c.word << '\t' << c.word_score << '\t' << c.distance << '\t'
            << decimal(c.keyboard_cost, 2) << '\t' << decimal(c.orthography_cost, 2) << '\t'
            << decimal(c.score, 3) << '\t' << (c.keyboard_explains ? "yes" : "no") << '\n';
    }
    const FixDecision decision = find_fix_explained(engine, lower);
    out << "decision: " << (decision.fix ? *decision.fix : std::string("none")) << " ("
        << reason_name(decision.reason) << ")\n";
}

} // namespace pellix::fix_tool
