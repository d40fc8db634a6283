// The two built-in key layouts (the standard one with the letters of the
// user's keyboard layout), the position of a key and the neighbour test, all
// in single precision.
#include "engine_storage.hpp"
#include "key_geometry.hpp"
#include "pellix/engine.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pellix {

namespace {

// Gives each key a place on a plane, measured in key widths, and derives from the distances which
// characters are neighbours. Row strings yield positions, positions yield the yes-or-no matrix,
// and the engine looks pairs up in that matrix. QWERTY and Zuro share two static matrices; another
// standard board gets its own, kept with the engine for reuse. The engine's board and its matrix
// pointer must change together, and a null pointer stands for QWERTY.
struct KeyRow {
    std::string_view keys; // a space is a position without a key
    float offset;          // of the first key from the left edge of the top row
};

using KeyRows = std::array<KeyRow, 3>;

// Dvorak letters on aligned columns, two columns of gap between the halves.
constexpr KeyRows ZURO_ROWS{{
    {"',.py  fgcrl", 0.0F},
    {"aoeui  dhtns", 0.0F},
    {";qjkx  bmwvz", 0.0F},
}};

// Of the first key of each row of a standard board.
constexpr std::array<float, 3> STANDARD_OFFSETS{0.0F, 0.25F, -0.25F};

// Just above the 1.41 of a diagonal on aligned columns, and below two keys along a row. On QWERTY,
// s at (1.25, 1) has e at (2, 0) as a neighbour, 1.25 away, but not q at (0, 0), 1.60 away.
constexpr float NEIGHBOUR_DISTANCE = 1.5F;

constexpr std::size_t LETTERS = 26;

// How many boards' tables an engine keeps besides QWERTY's: more layouts
// than a user switches between.
constexpr std::size_t MADE_BOARDS_KEPT = 8;

using KeyPosition = std::optional<std::pair<float, float>>;

// Gaps count as columns, which keeps the halves of Zuro apart: i is in column 4 and d in column 7.
// A space would match such a gap, so callers turn it away first.
KeyPosition position_in(const KeyRows& rows, char c) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::size_t column = rows[row].keys.find(c);
        if (column != std::string_view::npos) {
            return std::pair{static_cast<float>(column) + rows[row].offset,
                             static_cast<float>(row)};
        }
    }
    return std::nullopt;
}

// The rows are views into the board, which has to outlive them.
KeyRows rows_of(const StandardBoard& board) {
    KeyRows rows{};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = {std::string_view(board.rows[row].data(), board.rows[row].size()),
                     STANDARD_OFFSETS[row]};
    }
    return rows;
}

bool positions_adjacent(const KeyPosition& pa, const KeyPosition& pb) {
    if (!pa || !pb) {
        return false;
    }
    const float dx = pa->first - pb->first;
    const float dy = pa->second - pb->second;
    const float squared = dx * dx + dy * dy;
    // A distance of zero is the key itself, which is not its own neighbour.
    return squared > 0.0F && std::sqrt(squared) < NEIGHBOUR_DISTANCE;
}

// Each byte's key is looked up once, not once for every pair it is in.
template <class PositionOf> detail::NeighbourMatrix make_neighbour_matrix(PositionOf position_of) {
    std::array<KeyPosition, 128> positions;
    for (std::size_t c = 0; c < positions.size(); ++c) {
        positions[c] = position_of(static_cast<char>(c));
    }
    detail::NeighbourMatrix matrix;
    for (std::size_t a = 0; a < positions.size(); ++a) {
        for (std::size_t b = 0; b < positions.size(); ++b) {
            // The same index as NeighbourMatrix's call operator works out; the two must agree.
            matrix.adjacent[a * positions.size() + b] =
                positions_adjacent(positions[a], positions[b]);
        }
    }
    return matrix;
}

// Anything but a letter becomes a gap, so that a punctuation key still holds its column and the
// letters after it stay in place.
char lower_letter(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c >= 'a' && c <= 'z' ? c : ' ';
}

} // namespace

std::string_view layout_display_name(LayoutId layout) {
    return layout == LayoutId::Zuro ? "Zuro" : "standard keyboard";
}

const StandardBoard& qwerty_board() {
    // The optional can be read untested because these rows hold each letter once. The leading
    // space puts z in column 1, at 0.75 after the row's offset.
    static const StandardBoard board = *standard_board("qwertyuiop", "asdfghjkl", " zxcvbnm");
    return board;
}

std::optional<StandardBoard> standard_board(std::string_view row0, std::string_view row1,
                                            std::string_view row2) {
    StandardBoard board;
    std::array<int, LETTERS> seen{};
    const std::array<std::string_view, 3> given{row0, row1, row2};
    for (std::size_t row = 0; row < given.size(); ++row) {
        board.rows[row].fill(' ');
        // Keys past the row's width are dropped, so a letter there counts as missing and the board
        // is refused below. A shorter row keeps the spaces it was filled with.
        const std::size_t keys = std::min(given[row].size(), StandardBoard::KEYS_PER_ROW);
        for (std::size_t column = 0; column < keys; ++column) {
            const char letter = lower_letter(given[row][column]);
            board.rows[row][column] = letter;
            if (letter != ' ') {
                ++seen[static_cast<std::size_t>(letter - 'a')];
            }
        }
    }
    if (std::any_of(seen.begin(), seen.end(), [](int count) { return count != 1; })) {
        return std::nullopt;
    }
    return board;
}

std::string standard_board_name(const StandardBoard& board) {
    constexpr std::size_t NAME_LETTERS = 6;
    std::string name;
    for (const char c : board.rows[0]) {
        if (c != ' ' && name.size() < NAME_LETTERS) {
            name.push_back(static_cast<char>(c - 'a' + 'A'));
        }
    }
    return name;
}

// By layout alone the standard keyboard means QWERTY, whatever board an engine has; the overload
// below takes the board.
std::optional<std::pair<float, float>> key_position(LayoutId layout, char c) {
    if (layout != LayoutId::Zuro) {
        return key_position(qwerty_board(), c);
    }
    return c == ' ' ? std::nullopt : position_in(ZURO_ROWS, c);
}

std::optional<std::pair<float, float>> key_position(const StandardBoard& board, char c) {
    return c == ' ' ? std::nullopt : position_in(rows_of(board), c);
}

bool keys_adjacent(LayoutId layout, char a, char b) {
    return positions_adjacent(key_position(layout, a), key_position(layout, b));
}

bool keys_adjacent(const StandardBoard& board, char a, char b) {
    return positions_adjacent(key_position(board, a), key_position(board, b));
}

// The board and its matrix stay as they are, so a return to the standard layout finds them again.
void set_layout(Engine& engine, LayoutId layout) {
    detail::engine_storage(engine).layout = layout;
}

void set_standard_board(Engine& engine, const StandardBoard& board) {
    detail::EngineStorage& storage = detail::engine_storage(engine);
    if (board == storage.standard_board) {
        return;
    }
    storage.standard_board = board;
    if (board == qwerty_board()) {
        // No matrix of its own: engine_neighbours then falls back to the static one, and QWERTY
        // takes none of the kept places.
        storage.standard_neighbours.reset();
        return;
    }
    auto& made = storage.made_boards;
    const auto found = std::find_if(made.begin(), made.end(),
                                    [&](const auto& entry) { return entry.first == board; });
    if (found != made.end()) {
        storage.standard_neighbours = found->second;
        return;
    }
    // Entries stand in the order they were made and reuse does not move them, so the one made
    // first goes.
    if (made.size() >= MADE_BOARDS_KEPT) {
        made.erase(made.begin());
    }
    storage.standard_neighbours = std::make_shared<const detail::NeighbourMatrix>(
        make_neighbour_matrix([&](char c) { return key_position(board, c); }));
    made.emplace_back(board, storage.standard_neighbours);
}

const StandardBoard& engine_standard_board(const Engine& engine) {
    return detail::engine_storage(engine).standard_board;
}

namespace detail {

const NeighbourMatrix& neighbour_matrix(LayoutId layout) {
    static const std::array<NeighbourMatrix, 2> matrices{
        make_neighbour_matrix([](char c) { return key_position(LayoutId::Standard, c); }),
        make_neighbour_matrix([](char c) { return key_position(LayoutId::Zuro, c); })};
    return matrices[layout == LayoutId::Zuro ? 1 : 0];
}

const NeighbourMatrix& engine_neighbours(const EngineStorage& storage) {
    // The board's matrix counts on the standard layout alone; Zuro ignores it even when it is set.
    // The reference may point into a matrix that set_standard_board later releases, so it should
    // not be held across that call.
    if (storage.layout == LayoutId::Standard && storage.standard_neighbours) {
        return *storage.standard_neighbours;
    }
    return neighbour_matrix(storage.layout);
}

} // namespace detail

} // namespace pellix
