#pragma once

#include <memory>

class GVImage;

// The board's pictures made in code for drawing tests, so that a test's frame
// does not change with the game's art. Every atlas cell, frame strip and piece
// has a colour of its own and a mark on its top-left or its top, so that a wrong
// texture rectangle or a mirrored one shows in the frame. RGBA unless noted.

// Crystal sheet of one type (0..7): 8 x 8 frames of 32 texels, a diamond whose
// rim has the type's colour, whose inside has the colour of the frame's row
// (idle and hover, the four slides, burst, lock), darker with each column,
// and a dark bar as long as the frame's column number, with a black tip at
// the top.
std::unique_ptr<GVImage> CrystalSheetPicture(int type);
// RGB 2 x 2 plate atlas, one colour per ice level, a red mark in the top-left
// corner of each quarter.
std::unique_ptr<GVImage> PlateAtlasPicture();
// RGB 4 x 4 frame-piece atlas, one plain colour per cell (the colour picture).
std::unique_ptr<GVImage> BorderColourPicture();
// GREY mask of the same atlas: each piece's band runs from the cell's centre
// along the grid lines that separate present from absent cells.
std::unique_ptr<GVImage> BorderAlphaPicture();
// A gold ring with a red corner mark, hollow.
std::unique_ptr<GVImage> LockPicture();
// A translucent red bar darkening toward its start (left or bottom).
std::unique_ptr<GVImage> RedBarPicture(bool horizontal);
// Score-up sheet: each frame's rectangle in its own colour, outlined, with a
// black stripe on its left.
std::unique_ptr<GVImage> ScoreUpPicture();
// Hint arrow sheet: tail, middle and head in three colours, paler in the
// second blink frame; the head points toward higher u (horizontal) or v.
std::unique_ptr<GVImage> HintArrowPicture(bool horizontal);
// End picture: a gold frame and a checkered band, transparent in between.
std::unique_ptr<GVImage> EndPicture();
