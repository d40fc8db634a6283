// Any bytes as the text of each state file: the parsers never fail, a
// settings text read back from what it parsed to gives the same settings,
// and a count read back from its own file text is the same count.
#include "base/text_file.hpp"
#include "state/fix_count.hpp"
#include "state/settings_file.hpp"

#include "pellix/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const pellix::Settings settings = pellix::parse_settings(text);
    require(pellix::parse_settings(pellix::settings_text(settings)) == settings);

    const std::uint64_t count = pellix::parse_fix_count(text);
    require(pellix::parse_fix_count("fixed=" + std::to_string(count) + "\n") == count);

    for (const std::string_view line : pellix::trimmed_lines(text)) {
        require(line.data() >= text.data() &&
                line.data() + line.size() <= text.data() + text.size());
    }

    pellix::Engine engine = pellix::Engine::build("the 773\nim => I'm\n", "");
    pellix::learn_words(engine, text);
    require(pellix::known_word_count(engine) == 1 + pellix::learned_word_count(engine));
    return 0;
}
