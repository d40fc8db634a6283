// The other languages' word sets: the lookup in a Golomb-Rice coded set of
// word hashes, the elided prefixes, the languages chosen in an engine, their
// names and common words, and the English words with accents.
#include "engine_storage.hpp"
#include "pellix/languages.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace pellix {

namespace {

// Order matters: other_languages() hands the rows out as they stand, and the chosen languages are
// tried in this order. A new language also needs its row in LETTERS of language_letters.cpp, which
// is indexed by the value of Language.
constexpr std::array<LanguageInfo, 5> LANGUAGES = {{
    {Language::French, "fr", "French"},
    {Language::Spanish, "es", "Spanish"},
    {Language::Portuguese, "pt", "Portuguese"},
    {Language::Dutch, "nl", "Dutch"},
    {Language::Polish, "pl", "Polish"},
}};

// FNV-1a over the bytes, then the SplitMix64 finaliser (as the builder has it).
std::uint64_t word_hash(std::string_view word) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : word) {
        // The cast keeps bytes above 0x7F, as in accented letters, from being sign-extended where
        // char is signed, which would change the hash.
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
    return h ^ (h >> 31);
}

// Assembles the value byte by byte, lowest first, so neither the host's byte order nor alignment
// matters: 01 02 00 00 gives 513. The caller must make sure that four bytes from `at` lie within
// the data.
std::uint32_t read_u32(std::span<const std::byte> data, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    }
    return value;
}

// Four bytes of tag and seven 32-bit fields.
constexpr std::size_t HEADER_BYTES = 32;
constexpr std::uint32_t LONGEST_RICE_BITS = 24;

// The header of a set, checked against the data's size.
struct SetLayout {
    std::uint32_t count = 0;
    std::uint32_t rice_bits = 0;
    std::uint32_t bucket_size = 0;
    std::uint32_t buckets = 0;
    std::uint32_t range = 0;
    // A view into the set's data, one prefix a line; it must not outlive that data.
    std::string_view elisions;
    std::size_t table = 0; // byte offset of the bucket table
    std::size_t codes = 0; // byte offset of the codes
};

std::optional<SetLayout> read_layout(std::span<const std::byte> data) {
    if (data.size() < HEADER_BYTES || std::memcmp(data.data(), "PXLS", 4) != 0 ||
        read_u32(data, 4) != 1) {
        return std::nullopt;
    }
    SetLayout layout;
    layout.count = read_u32(data, 8);
    layout.rice_bits = read_u32(data, 12);
    layout.bucket_size = read_u32(data, 16);
    layout.buckets = read_u32(data, 20);
    layout.range = read_u32(data, 24);
    const std::size_t elision_bytes = read_u32(data, 28);
    // A zero range would be a division by zero when the hash is reduced. The subtraction cannot
    // wrap, as the data was found to hold a whole header.
    if (layout.rice_bits > LONGEST_RICE_BITS || layout.bucket_size == 0 || layout.range == 0 ||
        elision_bytes > data.size() - HEADER_BYTES) {
        return std::nullopt;
    }
    layout.elisions = {reinterpret_cast<const char*>(data.data()) + HEADER_BYTES, elision_bytes};
    // Rounded up to a multiple of 4: with 5 bytes of elisions the text ends at 37 and the table
    // starts at 40.
    layout.table = (HEADER_BYTES + elision_bytes + 3) / 4 * 4;
    // Eight bytes a bucket: its first value, then the bit position in the codes where its other
    // values start.
    const std::size_t table_bytes = 8 * static_cast<std::size_t>(layout.buckets);
    // The table's offset is tested first so that the subtraction after it cannot wrap. The product
    // is taken in 64 bits, since two 32-bit numbers can overflow 32.
    if (layout.table > data.size() || table_bytes > data.size() - layout.table ||
        static_cast<std::uint64_t>(layout.buckets) * layout.bucket_size < layout.count) {
        return std::nullopt;
    }
    layout.codes = layout.table + table_bytes;
    return layout;
}

// Reads the bits of a bucket's codes, least significant first; past the
// data's end every bit reads as 0, so that damaged data ends a code.
struct BitReader {
    std::span<const std::byte> codes;
    std::uint64_t at = 0;

    unsigned next() {
        const std::uint64_t byte = at / 8;
        const unsigned bit =
            byte < codes.size() ? (static_cast<unsigned>(codes[byte]) >> (at % 8)) & 1U : 0U;
        ++at;
        return bit;
    }
};

// Finds the one bucket that could hold the word's value, then decodes it until the value is met or
// passed. Only hash values are compared, so a word outside the set is also reported as held when
// its value equals a stored one.
bool layout_contains(std::span<const std::byte> data, const SetLayout& layout,
                     std::string_view word) {
    if (layout.buckets == 0) {
        return false;
    }
    const std::uint32_t value = static_cast<std::uint32_t>(word_hash(word) % layout.range);
    // The last bucket whose first value is not above the word's.
    std::uint32_t low = 0;
    std::uint32_t high = layout.buckets;
    while (high - low > 1) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (read_u32(data, layout.table + 8 * static_cast<std::size_t>(middle)) <= value) {
            low = middle;
        } else {
            high = middle;
        }
    }
    std::uint64_t current = read_u32(data, layout.table + 8 * static_cast<std::size_t>(low));
    // The first value stands whole in the table. If it is above the word's, which can happen only
    // in bucket 0, the value comes before the entire set.
    if (current >= value) {
        return current == value;
    }
    BitReader bits{data.subspan(layout.codes), read_u32(data, layout.table + 8 * low + 4)};
    const std::uint64_t first = static_cast<std::uint64_t>(low) * layout.bucket_size;
    // The last bucket may be partly filled: 10 values in buckets of 4 leave it 2.
    const std::uint64_t in_bucket =
        std::min<std::uint64_t>(layout.bucket_size, layout.count - first);
    // Stops at 1 because the first value came from the table: a bucket of n values has n - 1
    // codes.
    for (std::uint64_t left = in_bucket; left > 1; --left) {
        std::uint64_t quotient = 0;
        // The quotient is written as a run of 1 bits closed by a 0; the low bits of the gap
        // follow.
        while (bits.next() == 1U) {
            if (++quotient > layout.range) {
                return false; // damaged: no code runs that long
            }
        }
        std::uint64_t rest = 0;
        for (std::uint32_t bit = 0; bit < layout.rice_bits; ++bit) {
            rest |= static_cast<std::uint64_t>(bits.next()) << bit;
        }
        // Codes hold the gap less one. With 3 rice bits, quotient 2 and rest 5, the gap is (16 |
        // 5) + 1 = 22, so 100 is followed by 122.
        current += ((quotient << layout.rice_bits) | rest) + 1;
        if (current >= value) {
            return current == value;
        }
    }
    return false;
}

// The elided prefix the word starts with, if any (the longest).
std::size_t elision_length(std::string_view elisions, std::string_view word) {
    std::size_t longest = 0;
    while (!elisions.empty()) {
        const std::size_t end = elisions.find('\n');
        const std::string_view elision = elisions.substr(0, end);
        // Strictly shorter, so that a word which is nothing but a prefix is not elided and
        // something always remains after removal.
        if (elision.size() < word.size() && word.starts_with(elision)) {
            longest = std::max(longest, elision.size());
        }
        if (end == std::string_view::npos) {
            break;
        }
        elisions.remove_prefix(end + 1);
    }
    return longest;
}

// Whether `holds` is true of any language chosen in the engine.
template <typename Holds> bool any_chosen_language(const Engine& engine, const Holds& holds) {
    const LanguageSet chosen = detail::engine_storage(engine).languages;
    if (chosen == NO_LANGUAGES) {
        return false;
    }
    for (const LanguageInfo& info : LANGUAGES) {
        if ((chosen & language_bit(info.language)) != 0 && holds(info.language)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::span<const LanguageInfo> other_languages() {
    return LANGUAGES;
}

std::optional<Language> language_coded(std::string_view code) {
    for (const LanguageInfo& info : LANGUAGES) {
        if (info.code == code) {
            return info.language;
        }
    }
    return std::nullopt;
}

// Replaces the earlier choice rather than adding to it; bits outside ALL_LANGUAGES are dropped.
void set_languages(Engine& engine, LanguageSet languages) {
    detail::engine_storage(engine).languages = languages & ALL_LANGUAGES;
}

LanguageSet engine_languages(const Engine& engine) {
    return detail::engine_storage(engine).languages;
}

bool word_set_contains(std::span<const std::byte> data, std::string_view word) {
    const std::optional<SetLayout> layout = read_layout(data);
    return layout && layout_contains(data, *layout, word);
}

bool is_language_word(const Engine& english, Language language, std::string_view lower) {
    const std::span<const std::byte> data = embedded_language_set(language);
    const std::optional<SetLayout> layout = read_layout(data);
    if (!layout) {
        return false;
    }
    // l'homme, qu'elle, lorsqu'on: the word after the elision, which may be
    // one the set leaves to English (homme, elle).
    for (std::string_view rest = lower;;) {
        // The whole word is tried before any prefix is taken off, so a form the set holds itself
        // needs no elision. Each further pass has a shorter, non-empty rest, which ends the loop.
        if (layout_contains(data, *layout, rest)) {
            return true;
        }
        const std::size_t elided = elision_length(layout->elisions, rest);
        if (elided == 0) {
            // English vouches only for what follows an elision. If the set lacks homme, l'homme
            // passes through the English lexicon, while homme alone is refused here.
            return rest.size() < lower.size() && is_known_word(english, rest);
        }
        rest.remove_prefix(elided);
    }
}

bool is_chosen_language_word(const Engine& engine, std::string_view lower) {
    return any_chosen_language(
        engine, [&](Language language) { return is_language_word(engine, language, lower); });
}

bool is_chosen_language_word_only(const Engine& engine, std::string_view lower) {
    // The empty word is refused first, since its hash could match a stored value like any other.
    return !lower.empty() && !is_known_word(engine, lower) &&
           is_chosen_language_word(engine, lower);
}

bool is_chosen_language_name(const Engine& engine, std::string_view lower) {
    if (engine_languages(engine) == NO_LANGUAGES || lower.empty()) {
        return false;
    }
    std::string name(lower);
    // The lookup is case-sensitive, so the initial is raised before hashing. Only a to z are
    // raised; a word starting with an accented letter is looked up unchanged.
    if (name.front() >= 'a' && name.front() <= 'z') {
        name.front() = static_cast<char>(name.front() - 'a' + 'A');
    }
    return any_chosen_language(engine, [&](Language language) {
        return word_set_contains(embedded_language_set(language), name);
    });
}

bool is_chosen_common_word(const Engine& engine, std::string_view lower) {
    // An elided prefix is enough by itself, whatever follows it; may_be_english_typo therefore
    // rules such words out as English slips.
    return has_chosen_elision(engine, lower) || any_chosen_language(engine, [&](Language language) {
               return word_set_contains(embedded_common_words(language), lower);
           });
}

bool is_shared_word(Language language, std::string_view lower) {
    return word_set_contains(embedded_shared_set(language), lower);
}

bool is_chosen_language_shared_word(const Engine& engine, std::string_view lower) {
    return any_chosen_language(engine,
                               [&](Language language) { return is_shared_word(language, lower); });
}

bool has_chosen_elision(const Engine& engine, std::string_view lower) {
    return any_chosen_language(engine, [&](Language language) {
        const std::optional<SetLayout> layout = read_layout(embedded_language_set(language));
        return layout && elision_length(layout->elisions, lower) > 0;
    });
}

bool is_accented_english_word(std::string_view lower) {
    // A binary search over the sorted lines of the text.
    std::string_view text = embedded_accented_words();
    std::size_t low = 0;
    std::size_t high = text.size();
    // Both bounds stay at line starts or at the text's end. The middle may fall inside a line and
    // is widened to the whole of it; the lines must be in byte order.
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        // In "ab\ncd\n" a middle of 3 gives start 3 and end 5, the line cd. When no newline comes
        // before, npos + 1 wraps to 0, the start of the text.
        const std::size_t start = middle == 0 ? 0 : text.rfind('\n', middle - 1) + 1;
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line == lower) {
            return true;
        }
        if (line < lower) {
            // After a last line with no newline this is one past the text's size, which simply
            // ends the loop.
            low = end + 1;
        } else {
            high = start;
        }
    }
    return false;
}

} // namespace pellix
