// The other languages' word sets, their common words' sets, the sets of the
// fixes English shares with them and the English words with accents, compiled
// into the binary.
#include "embed_file.hpp"
#include "pellix/languages.hpp"

#include <array>
#include <cstddef>

// Places each data file in the binary between a begin and an end symbol and hands it out as a
// read-only view of those bytes, with no copy and no loading step. The assembler defines the
// symbols, the extern "C" declarations make them visible to C++, and three arrays pair them up by
// language. The per-language functions differ only in the array they pass to language_file, which
// turns the language into an index and the pair into a length. The accented words are one text for
// which no language is chosen, so they bypass that lookup.
PELLIX_EMBED(pellix_language_fr, PELLIX_LANGUAGE_DIR "/fr.bin");
PELLIX_EMBED(pellix_language_es, PELLIX_LANGUAGE_DIR "/es.bin");
PELLIX_EMBED(pellix_language_pt, PELLIX_LANGUAGE_DIR "/pt.bin");
PELLIX_EMBED(pellix_language_nl, PELLIX_LANGUAGE_DIR "/nl.bin");
PELLIX_EMBED(pellix_language_pl, PELLIX_LANGUAGE_DIR "/pl.bin");
PELLIX_EMBED(pellix_common_fr, PELLIX_LANGUAGE_DIR "/fr-common.bin");
PELLIX_EMBED(pellix_common_es, PELLIX_LANGUAGE_DIR "/es-common.bin");
PELLIX_EMBED(pellix_common_pt, PELLIX_LANGUAGE_DIR "/pt-common.bin");
PELLIX_EMBED(pellix_common_nl, PELLIX_LANGUAGE_DIR "/nl-common.bin");
PELLIX_EMBED(pellix_common_pl, PELLIX_LANGUAGE_DIR "/pl-common.bin");
PELLIX_EMBED(pellix_shared_fr, PELLIX_LANGUAGE_DIR "/fr-shared.bin");
PELLIX_EMBED(pellix_shared_es, PELLIX_LANGUAGE_DIR "/es-shared.bin");
PELLIX_EMBED(pellix_shared_pt, PELLIX_LANGUAGE_DIR "/pt-shared.bin");
PELLIX_EMBED(pellix_shared_nl, PELLIX_LANGUAGE_DIR "/nl-shared.bin");
PELLIX_EMBED(pellix_shared_pl, PELLIX_LANGUAGE_DIR "/pl-shared.bin");
PELLIX_EMBED(pellix_accented_words, PELLIX_ACCENTED_WORDS_FILE);

extern "C" {
// C linkage keeps these names unmangled, so that the linker matches them with the assembler's
// labels. They are arrays of unknown size, not pointers: the name itself is then the address of
// the label, while a pointer would take the file's first bytes for an address.
extern const char pellix_language_fr_begin[];
extern const char pellix_language_fr_end[];
extern const char pellix_language_es_begin[];
extern const char pellix_language_es_end[];
extern const char pellix_language_pt_begin[];
extern const char pellix_language_pt_end[];
extern const char pellix_language_nl_begin[];
extern const char pellix_language_nl_end[];
extern const char pellix_language_pl_begin[];
extern const char pellix_language_pl_end[];
extern const char pellix_common_fr_begin[];
extern const char pellix_common_fr_end[];
extern const char pellix_common_es_begin[];
extern const char pellix_common_es_end[];
extern const char pellix_common_pt_begin[];
extern const char pellix_common_pt_end[];
extern const char pellix_common_nl_begin[];
extern const char pellix_common_nl_end[];
extern const char pellix_common_pl_begin[];
extern const char pellix_common_pl_end[];
extern const char pellix_shared_fr_begin[];
extern const char pellix_shared_fr_end[];
extern const char pellix_shared_es_begin[];
extern const char pellix_shared_es_end[];
extern const char pellix_shared_pt_begin[];
extern const char pellix_shared_pt_end[];
extern const char pellix_shared_nl_begin[];
extern const char pellix_shared_nl_end[];
extern const char pellix_shared_pl_begin[];
extern const char pellix_shared_pl_end[];
extern const char pellix_accented_words_begin[];
extern const char pellix_accented_words_end[];
}

namespace pellix {

namespace {

// A half-open range: `end` is one past the file's last byte, at the NUL that follows it. The size
// is therefore end - begin, and an empty file gives two equal pointers.
struct EmbeddedFile {
    const char* begin;
    const char* end;
};

// In the order of Language's numbers.
const std::array<EmbeddedFile, 5> LANGUAGE_SETS = {{
    {pellix_language_fr_begin, pellix_language_fr_end},
    {pellix_language_es_begin, pellix_language_es_end},
    {pellix_language_pt_begin, pellix_language_pt_end},
    {pellix_language_nl_begin, pellix_language_nl_end},
    {pellix_language_pl_begin, pellix_language_pl_end},
}};
// This array and the next keep the order of LANGUAGE_SETS, because language_file uses the same
// number for all three. A row out of place would hand out another language's words without any
// error.
const std::array<EmbeddedFile, 5> COMMON_WORDS = {{
    {pellix_common_fr_begin, pellix_common_fr_end},
    {pellix_common_es_begin, pellix_common_es_end},
    {pellix_common_pt_begin, pellix_common_pt_end},
    {pellix_common_nl_begin, pellix_common_nl_end},
    {pellix_common_pl_begin, pellix_common_pl_end},
}};
const std::array<EmbeddedFile, 5> SHARED_WORDS = {{
    {pellix_shared_fr_begin, pellix_shared_fr_end},
    {pellix_shared_es_begin, pellix_shared_es_end},
    {pellix_shared_pt_begin, pellix_shared_pt_end},
    {pellix_shared_nl_begin, pellix_shared_nl_end},
    {pellix_shared_pl_begin, pellix_shared_pl_end},
}};

// Looks up one of the three arrays by the language's number and measures the file by the distance
// between its two symbols.
std::span<const std::byte> language_file(const std::array<EmbeddedFile, 5>& files,
                                         Language language) {
    const auto at = static_cast<std::size_t>(language);
    // With five rows the numbers 0 to 4 pass; 5 or more gives an empty span instead of a read past
    // the array.
    if (at >= files.size()) {
        return {};
    }
    // Reading the characters as std::byte is allowed for any object, so the file's bytes are
    // viewed where they lie.
    return {reinterpret_cast<const std::byte*>(files[at].begin),
            static_cast<std::size_t>(files[at].end - files[at].begin)};
}

} // namespace

// The view points at static data, so it stays valid for as long as the program runs and the caller
// has nothing to free.
std::span<const std::byte> embedded_language_set(Language language) {
    return language_file(LANGUAGE_SETS, language);
}

std::span<const std::byte> embedded_common_words(Language language) {
    return language_file(COMMON_WORDS, language);
}

std::span<const std::byte> embedded_shared_set(Language language) {
    return language_file(SHARED_WORDS, language);
}

// Returned as text rather than bytes. The size leaves out the NUL, though one does follow the last
// character.
std::string_view embedded_accented_words() {
    return {pellix_accented_words_begin,
            static_cast<std::size_t>(pellix_accented_words_end - pellix_accented_words_begin)};
}

} // namespace pellix
