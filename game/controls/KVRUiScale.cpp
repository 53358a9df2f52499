/*
 * Forwards each measure to the world's scaling, or returns it unscaled.
 */
#include "game/controls/KVRUiScale.h"

#include "game/app/KVRGameWorld.h"

int KVRUiScale::X(int v)
{
    return g_World ? g_World->ScaleX(v) : v;
}

int KVRUiScale::Y(int v)
{
    return g_World ? g_World->ScaleY(v) : v;
}
