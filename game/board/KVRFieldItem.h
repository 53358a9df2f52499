#pragma once

#include <cstdint>

// One cell of the board and the crystal on it. The cell part (ice, cell
// coordinates, target point) stays put; the crystal part (type, lock, frame,
// position) moves between items when rows, columns or falling move crystals.
// A plain record owned by the board; its operations reach the board through
// g_World.
class KVRFieldItem
{
public:
    // Places the item on the centre of cell (x, y) of g_World's board.
    KVRFieldItem(int x, int y);

    // Puts the position back on the cell's centre on the chosen axes.
    void SnapToCell(int snapX, int snapY);
    // Moves by whole pixels, wrapping inside the drag run.
    void Move(int dx, int dy);
    // One frame of animation and of the slide home.
    void Update();
    // Bursts the crystal: counters, lock, ice shard, burst animation.
    void Pop();
    // Draws the crystal with the bound item texture and the current colour; a
    // crystal of a moving run that reaches past an end of its run is split
    // and its overhang drawn at the run's other end.
    void Render();
    // Stores the rectangle of frame n (0..63) of the item texture sheet.
    void SetTextureFrame(int n);

    // Crystal kind 0..7, -1 for none.
    int32_t type = -1;
    int32_t ice = 0;
    // 0 idle, 1 falling, 2 sliding to its cell, 3 bursting, -1 held in a press cross.
    int32_t state = 0;
    int32_t lock = 0;
    // The cell's centre in pixels, fixed when the item is made.
    int32_t targetX = 0;
    int32_t targetY = 0;
    // Current centre of the crystal on the screen.
    float posX = 0.0f;
    float posY = 0.0f;
    int32_t cellX = 0;
    int32_t cellY = 0;
    // Pixels still to travel in state 2 (negative = left / down).
    int32_t slideRemainX = 0;
    int32_t slideRemainY = 0;
    int32_t frame = 0;
    // Recent movement in pixels, 0..10; drives the slide animation.
    int32_t slideDistance = 0;
    float frameTimer = 0.0f;
    float texLeft = 0.0f;
    float texBottom = 0.0f;
    float texRight = 0.0f;
    float texTop = 0.0f;
    // -1 none, 0 hover, 1 slide left, 2 slide right, 3 slide up, 4 slide down.
    int32_t animation = -1;

    // Fractions of a pixel not yet travelled or decayed: at high frame rates a
    // frame's step is below one pixel, and dropping it would stall the motion.
    float slideCarryX = 0.0f;
    float slideCarryY = 0.0f;
    float slideDecayCarry = 0.0f;
};
