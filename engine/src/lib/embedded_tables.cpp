// The engine's tables for the compiled-in texts, made by pellix-tablegen when
// the program is built and compiled in after them.
#include "embed_file.hpp"
#include "engine_tables.hpp"

PELLIX_EMBED(pellix_engine_tables, PELLIX_TABLES_FILE);

extern "C" {
extern const std::byte pellix_engine_tables_begin[];
extern const std::byte pellix_engine_tables_end[];
}

namespace pellix::detail {

std::span<const std::byte> embedded_tables() {
    return {pellix_engine_tables_begin,
            static_cast<std::size_t>(pellix_engine_tables_end - pellix_engine_tables_begin)};
}

} // namespace pellix::detail
