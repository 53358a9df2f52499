#pragma once

#include "engine/core/GVObject.h"

// The engine core handed to the game's hooks. Constructing it opens the log page
// "syslog.html" in the working directory.
class GVEngineCore : public GVObject
{
public:
    GVEngineCore();
};
