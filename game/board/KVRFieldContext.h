#pragma once

#include "game/app/KVRGameWorld.h"
#include "game/board/KVRFieldHost.h"

#include <string>

class KVRField;

// Small helpers the board's source files share: the world's board, mode and
// frame time and the sample player. Only the board's own
// sources include this.
namespace KVRFieldContext
{
// g_World's board, or null when there is no world or no board.
KVRField* Board();
// The world's mode, 1 (Quest) without a world.
int Mode();
// The world timer's frame time in seconds.
float FrameDelta();

inline void PlaySample(const std::string& key)
{
    FieldHost().PlaySample(key);
}

inline int WindowExists(const std::string& id)
{
    return FieldHost().WindowExists(id);
}

// Trunc(v + carry) whole units; the fraction left over stays in carry.
int TakeWhole(float v, float* carry);
}
