// The neighbour test of every pair of 7-bit characters on one layout, worked
// out once, for the inner loop of the typing-cost table.
#pragma once

#include "pellix/engine.hpp"

#include <array>
#include <cstddef>

namespace pellix::detail {

struct NeighbourMatrix {
    std::array<bool, 128 * 128> adjacent{};

    bool operator()(char a, char b) const {
        const auto ua = static_cast<unsigned char>(a);
        const auto ub = static_cast<unsigned char>(b);
        return ua < 128 && ub < 128 && adjacent[std::size_t{ua} * 128 + ub];
    }
};

// Equal to keys_adjacent for every pair; bytes of 128 and above have no key.
const NeighbourMatrix& neighbour_matrix(LayoutId layout);

// The table of the engine's layout: on the standard layout, of its board.
const NeighbourMatrix& engine_neighbours(const EngineStorage& storage);

} // namespace pellix::detail
