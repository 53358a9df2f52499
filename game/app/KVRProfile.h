#pragma once

#include "game/app/KVRProfileBody.h"

#include <string>

// One player's record: a name and the body that the profiles file stores
// unchanged after it. A plain value, copied into and out of the world's list;
// the body's fields are reached directly (profile.questScore).
struct KVRProfile : KVRProfileBody
{
    std::string name = "PLAYER";

    KVRProfileBody& Body() { return *this; }
    const KVRProfileBody& Body() const { return *this; }
};
