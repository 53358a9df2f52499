// The globals the engine and the board reach the game through. They live in a
// library of their own so that tests can link them without the application.
#include "game/app/KVRGameWorld.h"

KVRGameWorld* g_World = nullptr;
int g_LevelEditorMode = 0;
int g_ParticleEditorMode = 0;
