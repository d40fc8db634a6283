// The two built-in key layouts, the position of a key and the neighbour test,
// all in single precision.
#include "engine_storage.hpp"
#include "key_geometry.hpp"
#include "pellix/engine.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace pellix {

namespace {

struct KeyRow {
    std::string_view keys; // a space is a position without a key
    float offset;          // of the first key from the left edge of the top row
};

using KeyRows = std::array<KeyRow, 3>;

constexpr KeyRows STANDARD_ROWS{{
    {"qwertyuiop", 0.0F},
    {"asdfghjkl", 0.25F},
    {"zxcvbnm", 0.75F},
}};

// Dvorak letters on aligned columns, two columns of gap between the halves.
constexpr KeyRows ZURO_ROWS{{
    {"',.py  fgcrl", 0.0F},
    {"aoeui  dhtns", 0.0F},
    {";qjkx  bmwvz", 0.0F},
}};

constexpr float NEIGHBOUR_DISTANCE = 1.5F;

const KeyRows& rows_of(LayoutId layout) {
    return layout == LayoutId::Zuro ? ZURO_ROWS : STANDARD_ROWS;
}

using KeyPosition = std::optional<std::pair<float, float>>;

bool positions_adjacent(const KeyPosition& pa, const KeyPosition& pb) {
    if (!pa || !pb) {
        return false;
    }
    const float dx = pa->first - pb->first;
    const float dy = pa->second - pb->second;
    const float squared = dx * dx + dy * dy;
    return squared > 0.0F && std::sqrt(squared) < NEIGHBOUR_DISTANCE;
}

// Each byte's key is looked up once, not once for every pair it is in.
detail::NeighbourMatrix make_neighbour_matrix(LayoutId layout) {
    std::array<KeyPosition, 128> positions;
    for (std::size_t c = 0; c < positions.size(); ++c) {
        positions[c] = key_position(layout, static_cast<char>(c));
    }
    detail::NeighbourMatrix matrix;
    for (std::size_t a = 0; a < positions.size(); ++a) {
        for (std::size_t b = 0; b < positions.size(); ++b) {
            matrix.adjacent[a * positions.size() + b] =
                positions_adjacent(positions[a], positions[b]);
        }
    }
    return matrix;
}

} // namespace

std::string_view layout_display_name(LayoutId layout) {
    return layout == LayoutId::Zuro ? "Zuro" : "standard keyboard";
}

std::optional<std::pair<float, float>> key_position(LayoutId layout, char c) {
    if (c == ' ') {
        return std::nullopt;
    }
    const KeyRows& rows = rows_of(layout);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::size_t column = rows[row].keys.find(c);
        if (column != std::string_view::npos) {
            return std::pair{static_cast<float>(column) + rows[row].offset,
                             static_cast<float>(row)};
        }
    }
    return std::nullopt;
}

bool keys_adjacent(LayoutId layout, char a, char b) {
    return positions_adjacent(key_position(layout, a), key_position(layout, b));
}

void set_layout(Engine& engine, LayoutId layout) {
    detail::engine_storage(engine).layout = layout;
}

namespace detail {

const NeighbourMatrix& neighbour_matrix(LayoutId layout) {
    static const std::array<NeighbourMatrix, 2> matrices{make_neighbour_matrix(LayoutId::Standard),
                                                         make_neighbour_matrix(LayoutId::Zuro)};
    return matrices[layout == LayoutId::Zuro ? 1 : 0];
}

} // namespace detail

} // namespace pellix
