#pragma once

#include "game/app/KVRGameConstants.h"

#include <array>
#include <string>

// The sixteen trophies' texts by index, shown by the room's tooltip.
extern const std::array<std::string, KVR_TROPHY_COUNT> g_TrophyTexts;
