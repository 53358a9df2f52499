// The engine's two calls into the game besides the hooks, and the world's side
// of them. They live in the library that the application and the recording
// world both link, so the window and the GUI reach the same code in the
// program and in the tests, and no engine file needs the world's header.
#include "engine/core/GVAppHooks.h"

#include "game/app/KVRGameWorld.h"

void KVRGameWorld::App_Deactivate()
{
    inactive = 1;
}

void KVRGameWorld::App_Activate()
{
    inactive = 0;
    frameTimer.Reset();
}

int AppGetScreenState()
{
    return g_World ? g_World->screenState : -1;
}

void AppSetActive(int active)
{
    // The world exists only while the game runs.
    if (!g_World)
        return;
    if (active)
        g_World->App_Activate();
    else
        g_World->App_Deactivate();
}
