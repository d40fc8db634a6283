// The other languages' word sets and the English words with accents,
// compiled into the binary.
#include "embed_file.hpp"
#include "pellix/languages.hpp"

PELLIX_EMBED(pellix_language_fr, PELLIX_LANGUAGE_DIR "/fr.bin");
PELLIX_EMBED(pellix_language_es, PELLIX_LANGUAGE_DIR "/es.bin");
PELLIX_EMBED(pellix_language_pt, PELLIX_LANGUAGE_DIR "/pt.bin");
PELLIX_EMBED(pellix_language_nl, PELLIX_LANGUAGE_DIR "/nl.bin");
PELLIX_EMBED(pellix_language_pl, PELLIX_LANGUAGE_DIR "/pl.bin");
PELLIX_EMBED(pellix_accented_words, PELLIX_ACCENTED_WORDS_FILE);

extern "C" {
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
extern const char pellix_accented_words_begin[];
extern const char pellix_accented_words_end[];
}

namespace pellix {

namespace {
std::span<const std::byte> bytes_between(const char* begin, const char* end) {
    return {reinterpret_cast<const std::byte*>(begin), static_cast<std::size_t>(end - begin)};
}
} // namespace

std::span<const std::byte> embedded_language_set(Language language) {
    switch (language) {
    case Language::French:
        return bytes_between(pellix_language_fr_begin, pellix_language_fr_end);
    case Language::Spanish:
        return bytes_between(pellix_language_es_begin, pellix_language_es_end);
    case Language::Portuguese:
        return bytes_between(pellix_language_pt_begin, pellix_language_pt_end);
    case Language::Dutch:
        return bytes_between(pellix_language_nl_begin, pellix_language_nl_end);
    case Language::Polish:
        return bytes_between(pellix_language_pl_begin, pellix_language_pl_end);
    }
    return {};
}

std::string_view embedded_accented_words() {
    return {pellix_accented_words_begin,
            static_cast<std::size_t>(pellix_accented_words_end - pellix_accented_words_begin)};
}

} // namespace pellix
