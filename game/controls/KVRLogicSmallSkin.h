#pragma once

#include "engine/render/GVTextureParams.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"

// The skin of the Logic level buttons, whose solved badge the Logic help page
// shows beside its miniature board as well.
namespace KVRLogicSmallSkin
{
inline constexpr KVRSkin skin{1, "KVRBTN_LOGICSMALL_TEX", "gui\\btn_logic1", GV_TEXTURE_WRAP_CLAMP};
inline constexpr KVRSkinCell solvedBadge{0.6875f, 0.4375f, 1.0f, 0.984375f};
}
