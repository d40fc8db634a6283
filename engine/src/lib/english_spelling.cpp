// The spelling groups of the English varieties and the engine's choice of one.
#include "english_spelling.hpp"

#include "engine_storage.hpp"
#include "text_lines.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace pellix {

namespace {

// Maps the spellings of a word to the one the chosen variety writes, and gives them a joint score.
// Setting a variety reads the group lines into the engine's respellings table; the lookup and the
// merging of ranked candidates then read that table. Left empty, as for American, it changes
// nothing. The joint scores are worked out while the variety is set, so the engine's words must be
// in place before that.
constexpr std::size_t FIELDS = ENGLISH_SPELLING_COUNT;

// The group's four fields, or nothing for a line of another shape.
std::optional<std::array<std::string_view, FIELDS>> group_fields(std::string_view line) {
    std::array<std::string_view, FIELDS> fields;
    for (std::size_t i = 0; i < FIELDS; ++i) {
        const std::size_t space = line.find(' ');
        const bool last = i + 1 == FIELDS;
        // Each field but the last needs a space after it and the last must have none, so lines of
        // three or five fields both fail here.
        if ((space == std::string_view::npos) != last) {
            return std::nullopt;
        }
        fields[i] = line.substr(0, space);
        // A bare = would leave an empty spelling, and everywhere reads the first character without
        // a test.
        if (fields[i].empty() || fields[i] == "=") {
            return std::nullopt;
        }
        line = last ? std::string_view() : line.substr(space + 1);
    }
    return fields;
}

bool everywhere(std::string_view field) {
    return field.front() == '=';
}

std::string_view spelling_of(std::string_view field) {
    return everywhere(field) ? field.substr(1) : field;
}

// The word's score over all its spellings: the frequencies added.
std::uint16_t group_score(const Engine& engine,
                          const std::array<std::string_view, FIELDS>& fields) {
    double frequency = 0.0;
    for (std::size_t i = 0; i < FIELDS; ++i) {
        const std::string_view spelled = spelling_of(fields[i]);
        // A spelling that stands in several fields counts once, with or without its =, or its
        // frequency would be added again.
        if (spelled == "-" || std::find_if(fields.begin(), fields.begin() + i, [&](auto other) {
                                  return spelling_of(other) == spelled;
                              }) != fields.begin() + i) {
            continue;
        }
        if (const std::optional<std::uint16_t> score = word_score(engine, spelled)) {
            // Scores are a hundred times a base-10 logarithm, so they are added as frequencies:
            // two spellings at 400 give 10000 + 10000, and log10(20000) = 4.301 becomes 430.
            frequency += std::pow(10.0, *score / 100.0);
        }
    }
    const double score = frequency > 0.0 ? std::round(100.0 * std::log10(frequency)) : 0.0;
    return static_cast<std::uint16_t>(std::clamp(score, 0.0, 65535.0));
}

// In the order of the enum's values, which index this table and the fields of a group line alike.
constexpr std::array<std::string_view, FIELDS> SPELLING_NAMES{"american", "british",
                                                              "british-oxford", "canadian"};

} // namespace

std::string_view english_spelling_name(EnglishSpelling spelling) {
    const auto at = static_cast<std::size_t>(spelling);
    return at < FIELDS ? SPELLING_NAMES[at] : SPELLING_NAMES[0];
}

std::optional<EnglishSpelling> english_spelling_named(std::string_view name) {
    for (std::size_t i = 0; i < FIELDS; ++i) {
        if (SPELLING_NAMES[i] == name) {
            return static_cast<EnglishSpelling>(i);
        }
    }
    return std::nullopt;
}

void set_spelling(Engine& engine, EnglishSpelling spelling, std::string_view spelling_text) {
    detail::EngineStorage& storage = detail::engine_storage(engine);
    storage.spelling = spelling;
    storage.respellings = {};
    if (spelling == EnglishSpelling::American) {
        return;
    }
    const auto chosen = static_cast<std::size_t>(spelling);
    detail::for_each_line(spelling_text, [&](std::string_view line) {
        const std::optional<std::array<std::string_view, FIELDS>> fields = group_fields(line);
        if (!fields || (*fields)[chosen] == "-") {
            return;
        }
        const std::string_view spelled = spelling_of((*fields)[chosen]);
        const detail::Respelling respelling{spelled, group_score(engine, *fields)};
        // The chosen spelling gets an entry for itself too, so that it takes the joint score when
        // candidates merge.
        storage.respellings.insert_or_assign(spelled, respelling);
        for (const std::string_view field : *fields) {
            // With British chosen, "color colour colour colour" sends both words to colour; with
            // =color in front, this group would leave color as it is.
            if (field != "-" && !everywhere(field)) {
                storage.respellings.insert_or_assign(field, respelling);
            }
        }
    });
}

void set_spelling(Engine& engine, EnglishSpelling spelling) {
    set_spelling(engine, spelling, embedded_spelling_text());
}

EnglishSpelling engine_spelling(const Engine& engine) {
    return detail::engine_storage(engine).spelling;
}

std::string_view spelled_in_variety(const Engine& engine, std::string_view word) {
    const detail::Respelling* respelling = detail::engine_storage(engine).respellings.find(word);
    return respelling != nullptr ? respelling->spelled : word;
}

void detail::merge_spellings(const Engine& engine, std::vector<CandidateDetail>& ranked) {
    const StringMap<Respelling>& respellings = engine_storage(engine).respellings;
    if (respellings.empty()) {
        return;
    }
    std::vector<std::string_view> words_seen;
    std::vector<CandidateDetail> merged;
    merged.reserve(ranked.size());
    for (CandidateDetail& candidate : ranked) {
        const detail::Respelling* respelling = respellings.find(candidate.word);
        if (respelling == nullptr) {
            merged.push_back(candidate);
            continue;
        }
        // The ranking comes in best first, so the spelling kept is the best placed of its word.
        if (std::find(words_seen.begin(), words_seen.end(), respelling->spelled) !=
            words_seen.end()) {
            continue;
        }
        words_seen.push_back(respelling->spelled);
        // A hundred points of word score make one point here: a word at 400 in a group at 430
        // gains 0.30. Both sums need the old word_score, so it is replaced after them.
        candidate.score += (respelling->score - candidate.word_score) / 100.0;
        candidate.preliminary_score += (respelling->score - candidate.word_score) / 100.0;
        candidate.word_score = respelling->score;
        merged.push_back(candidate);
    }
    std::stable_sort(
        merged.begin(), merged.end(),
        [](const CandidateDetail& a, const CandidateDetail& b) { return a.score > b.score; });
    ranked = std::move(merged);
}

} // namespace pellix
