#pragma once

#include "game/app/KVRGameWorld.h"

#include <string>
#include <vector>

// A recording stand-in for the game world's operations, for tests that run the
// board or the controls without the application. The world's fields are the
// real ones; the operations append a line to calls ("Trophy_GetStart 5") and
// answer from the script below. The fake world does not make or delete a board:
// a test gives it one through field and keeps ownership.
struct FakeGameWorldScript
{
    std::vector<std::string> calls;
    std::vector<int> trophiesAsked;
    // Penguin_FlyAway answers 0 once this many penguins are left (1 = last one).
    int penguinsLeft = 3;
    // The fade callbacks handed to Fade_Start, in order (ignored ones excluded).
    std::vector<KVRFadeCallback> fades;

    // Number of calls whose line starts with the given text.
    int Count(const std::string& prefix) const;
};

// The script behind every fake operation; FakeGameWorldScope starts it afresh.
FakeGameWorldScript& FakeWorld();

// Makes a world, installs it as g_World with a fresh script, and restores the
// previous g_World on exit.
class FakeGameWorldScope
{
public:
    FakeGameWorldScope();
    ~FakeGameWorldScope();
    FakeGameWorldScope(const FakeGameWorldScope&) = delete;
    FakeGameWorldScope& operator=(const FakeGameWorldScope&) = delete;

    KVRGameWorld& World() { return *m_World; }
    KVRGameWorld* operator->() { return m_World; }

private:
    KVRGameWorld* m_World;
    KVRGameWorld* m_Saved;
};
