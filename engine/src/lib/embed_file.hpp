// Compiling a file into the binary: the assembler's .incbin pulls it in
// unchanged, 64-byte aligned and followed by a NUL that is not part of it,
// between the symbols NAME_begin and NAME_end. The block ends by switching
// back to .text, where the compiler expects to continue.
#pragma once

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
            ".balign 64\n"                                                             \
            ".globl " #name "_begin\n"                                  \
            #name "_begin:\n"                                           \
            ".incbin \"" file "\"\n"                                                   \
            ".globl " #name "_end\n"                                    \
            #name "_end:\n"                                             \
            ".byte 0\n"                                                                \
            ".text\n")
// clang-format on
