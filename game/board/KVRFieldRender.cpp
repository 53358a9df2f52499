#include "game/board/KVRField.h"

// The board's drawing: the border pieces around the cells and the board's own
// textures. The frame pieces are picked by the drawing code; until it is in
// place the list stays empty.

void KVRField::RebuildBorders()
{
    borderPieces.clear();
}

void KVRField::ReleaseTextures() {}
