// Any bytes as the edit-cost text: the build never fails, every rule's cost
// is a number of at least zero (or unusable), and both cost models give a cost
// of at least zero, never NaN, for words made of the text's own bytes.
#include "pellix/engine.hpp"

#include <cmath>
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

void require_cost(double cost) {
    require(!std::isnan(cost) && cost >= 0.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pellix::Engine engine = pellix::Engine::build("", text);
    for (const std::string_view from : {"a", "e", "ie", "^", "$", "^kn"}) {
        for (const pellix::EditRule& rule : pellix::edit_rules_for(engine, from)) {
            require_cost(rule.cost);
        }
    }
    // Two words from the first bytes of the text, anchored as the ranking
    // anchors them.
    const std::size_t half = std::min<std::size_t>(size / 2, 24);
    const std::string typed = "^" + std::string(text.substr(0, half)) + "$";
    const std::string candidate = "^" + std::string(text.substr(half, half)) + "$";
    for (const pellix::CostModel model :
         {pellix::CostModel::Keyboard, pellix::CostModel::Orthography}) {
        require_cost(pellix::typing_cost(engine, typed, candidate, model, 2));
        require(pellix::typing_cost(engine, typed, typed, model, 2) == 0.0);
    }
    return 0;
}
