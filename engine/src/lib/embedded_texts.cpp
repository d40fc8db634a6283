// The lexicon and edit-cost texts, compiled into the binary. The assembler's
// .incbin pulls the files in unchanged; each text is followed by a NUL that is
// not part of the view. The block ends by switching back to .text, where the
// compiler expects to continue.
#include "pellix/engine.hpp"

#if !defined(__GNUC__)
#error "embedding the data texts needs a GCC-compatible assembler (GCC, Clang, MinGW-w64)"
#endif

#if defined(_WIN32)
#define PELLIX_RODATA ".section .rdata,\"dr\"\n"
#else
#define PELLIX_RODATA ".section .rodata\n"
#endif

// clang-format off
#define PELLIX_EMBED(name, file)                                                     \
    __asm__(PELLIX_RODATA                                                              \
            ".balign 16\n"                                                             \
            ".globl " #name "_begin\n"                                  \
            #name "_begin:\n"                                           \
            ".incbin \"" file "\"\n"                                                   \
            ".globl " #name "_end\n"                                    \
            #name "_end:\n"                                             \
            ".byte 0\n"                                                                \
            ".text\n")
// clang-format on

PELLIX_EMBED(pellix_lexicon_text, PELLIX_LEXICON_FILE);
PELLIX_EMBED(pellix_edit_cost_text, PELLIX_EDIT_COST_FILE);

extern "C" {
extern const char pellix_lexicon_text_begin[];
extern const char pellix_lexicon_text_end[];
extern const char pellix_edit_cost_text_begin[];
extern const char pellix_edit_cost_text_end[];
}

namespace pellix {

std::string_view embedded_lexicon_text() {
    return {pellix_lexicon_text_begin,
            static_cast<std::size_t>(pellix_lexicon_text_end - pellix_lexicon_text_begin)};
}

std::string_view embedded_edit_cost_text() {
    return {pellix_edit_cost_text_begin,
            static_cast<std::size_t>(pellix_edit_cost_text_end - pellix_edit_cost_text_begin)};
}

} // namespace pellix
