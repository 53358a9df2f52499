#pragma once

// One cell of a skin picture in texture space, {u1, v1, u2, v2}: (u1, v1) lands
// on a control's lower-left corner and (u2, v2) on its upper-right one. v = 1 is
// the top edge of the picture file, u = 0 its left edge.
struct KVRSkinCell
{
    float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};

    constexpr KVRSkinCell() = default;
    constexpr KVRSkinCell(float u1, float v1, float u2, float v2) : uv{u1, v1, u2, v2} {}

    constexpr bool operator==(const KVRSkinCell&) const = default;

    // State s (0 normal, 1 hover, 2 pressed, 3 disabled) of a picture of four
    // rows, state 0 in the top quarter, between u1 and u2.
    static constexpr KVRSkinCell StateRow(int state, float u1, float u2)
    {
        return KVRSkinCell(u1, static_cast<float>(3 - state) / 4.0f, u2, static_cast<float>(4 - state) / 4.0f);
    }

    // Column c and row r (counted from the top) of a grid of equal cells.
    static constexpr KVRSkinCell Grid(int column, int row, int columns, int rows)
    {
        return KVRSkinCell(static_cast<float>(column) / static_cast<float>(columns),
                           static_cast<float>(rows - 1 - row) / static_cast<float>(rows),
                           static_cast<float>(column + 1) / static_cast<float>(columns),
                           static_cast<float>(rows - row) / static_cast<float>(rows));
    }

    // A cell given in units of 1/512 of the picture, as the dialog pictures are.
    static constexpr KVRSkinCell Units512(int u1, int v1, int u2, int v2)
    {
        return KVRSkinCell(static_cast<float>(u1) / 512.0f, static_cast<float>(v1) / 512.0f,
                           static_cast<float>(u2) / 512.0f, static_cast<float>(v2) / 512.0f);
    }
};
