// pellix-tablegen: writes the engine's tables for the compiled-in texts and
// the context model's text, for the build to compile in next to them.
//
// Usage: pellix-tablegen OUT_FILE [CONTEXT_MODEL_FILE]
//
// The tables are those Engine::build makes from the texts at start-up, so the
// program only checks and maps them. The context model's records are walked
// here, once, every one of them: start-up checks only that their lists close.
// The file is written next to OUT_FILE and then renamed over it, so that an
// interrupted run leaves no partial file.
#include "../src/lib/context_model.hpp"
#include "../src/lib/engine_tables.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace pellix::detail {

// This tool makes the tables, so it has none compiled in.
std::span<const std::byte> embedded_tables() {
    return {};
}

} // namespace pellix::detail

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: pellix-tablegen OUT_FILE [CONTEXT_MODEL_FILE]\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::string model;
    if (argc == 3) {
        std::ifstream file(argv[2], std::ios::binary);
        model.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!file && !file.eof()) {
            std::fprintf(stderr, "pellix-tablegen: cannot read %s\n", argv[2]);
            return 1;
        }
        if (model.empty()) {
            std::fprintf(stderr, "pellix-tablegen: %s is empty\n", argv[2]);
            return 1;
        }
    }
    const pellix::detail::OwnedTables tables = pellix::detail::make_tables(
        pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text(), model);
    const std::optional<pellix::detail::TableViews> views = pellix::detail::view_tables(
        tables.view(), pellix::embedded_lexicon_text(), pellix::embedded_edit_cost_text());
    if (!views || !pellix::detail::context_model_fits(views->context_model)) {
        std::fputs("pellix-tablegen: the tables made do not pass their check\n", stderr);
        return 1;
    }
    std::filesystem::path partial = out;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(tables.bytes.data()),
                   static_cast<std::streamsize>(tables.bytes.size()));
        file.close();
        if (!file) {
            std::fprintf(stderr, "pellix-tablegen: cannot write %s\n", partial.string().c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, out, error);
    if (error) {
        std::fprintf(stderr, "pellix-tablegen: cannot rename %s to %s: %s\n",
                     partial.string().c_str(), out.string().c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
