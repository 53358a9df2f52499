#pragma once

#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleManager.h"
#include "game/controls/KVRWindowById.h"

#include <cstddef>

// Small helpers the way through a game shares: the game-type choice, the
// game's beginning and the in-game menu. Only their sources include this.
namespace KVRGameKit
{
// Enables or disables each window of the list that exists.
template <size_t N>
void SetAllEnabled(const char* const (&ids)[N], int enabled)
{
    for (const char* id : ids)
        if (GVGUIWindow* window = KVRWindowById<GVGUIWindow>(id))
            window->SetEnabled(enabled);
}

// Shows or hides the main menu's panel, when it is built.
inline void ShowMainMenu(bool visible)
{
    if (GVGUIWindow* menu = KVRWindowById<GVGUIWindow>("DLG_MAINMENU"))
    {
        if (visible)
            menu->Show();
        else
            menu->Hide();
    }
}

// The snow of the screen now entered, started afresh.
inline void RestartSnow(const char* effect)
{
    if (GVParticleManager* particles = GetParticleManager())
    {
        particles->ClearInstances();
        particles->LoadSystem(effect, 0);
    }
}
}
