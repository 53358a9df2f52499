/*
 * Implements the game world's operations as recorders: they append a line to the shared script's
 * calls, and some also change world fields or answer from the script. A FakeGameWorldScope must be
 * alive while code uses g_World; making one clears the script, so results are read before the next
 * scope starts. Trophy_IsShown is a pure query and leaves no line.
 */
#include "tests/fakes/FakeGameWorld.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorldProfileDialogs.h"

namespace
{
void Record(std::string line)
{
    FakeWorld().calls.push_back(std::move(line));
}
}

int FakeGameWorldScript::Count(const std::string& prefix) const
{
    int n = 0;
    // This is a plain prefix match, so "Trophy_GetStart 1" also counts "Trophy_GetStart 12".
    for (const std::string& line : calls)
        if (line.compare(0, prefix.size(), prefix) == 0)
            ++n;
    return n;
}

FakeGameWorldScript& FakeWorld()
{
    static FakeGameWorldScript script;
    return script;
}

FakeGameWorldScope::FakeGameWorldScope() : m_World(new KVRGameWorld), m_Saved(g_World)
{
    FakeWorld() = FakeGameWorldScript{};
    g_World = m_World;
}

FakeGameWorldScope::~FakeGameWorldScope()
{
    // g_World is put back before the delete, so it does not point at a destroyed world.
    g_World = m_Saved;
    delete m_World;
}

KVRGameWorld::KVRGameWorld() = default;

KVRGameWorld::~KVRGameWorld() = default;

int KVRGameWorld::Fade_Start(KVRFadeCallback callback)
{
    Record("Fade_Start");
    // A start during a running fade is recorded but answers 0 and keeps the first callback.
    // Nothing here runs the callback or clears fadeActive; the test does that through the fades
    // list.
    if (fadeActive)
        return 0;
    fadeActive = 1;
    fadeCallback = callback;
    FakeWorld().fades.push_back(callback);
    return 1;
}

int KVRGameWorld::Game_ReturnToMenu()
{
    Record("Game_ReturnToMenu");
    return 1;
}

int KVRGameWorld::Trophy_IsShown()
{
    return trophyShowing && trophyTimer >= 0.0f;
}

void KVRGameWorld::Trophy_GetStart(int index)
{
    Record("Trophy_GetStart " + std::to_string(index));
    FakeWorld().trophiesAsked.push_back(index);
}

int KVRGameWorld::Penguin_FlyAway()
{
    Record("Penguin_FlyAway");
    FakeGameWorldScript& script = FakeWorld();
    // With the default of 3 penguins the answers are 1, 1, then 0, and the count stays at 1.
    if (script.penguinsLeft <= 1)
        return 0;
    --script.penguinsLeft;
    return 1;
}

void KVRGameWorld::Penguins_PlayLevelComplete()
{
    Record("Penguins_PlayLevelComplete");
}

int KVRGameWorld::IceCube_Break()
{
    Record("IceCube_Break");
    // From stage 0 the first five breaks answer 1 and the sixth answers 0.
    ++questStage;
    return questStage < 6;
}

void KVRGameWorld::Background_Change()
{
    Record("Background_Change");
}

void KVRGameWorld::QuestBanner_Hide()
{
    Record("QuestBanner_Hide");
}

void KVRGameWorld::Dialog_GameMap_Show()
{
    Record("Dialog_GameMap_Show");
}

void KVRGameWorld::Dialog_LogicSolved_Show()
{
    Record("Dialog_LogicSolved_Show");
}

void KVRGameWorld::LogicMenu_UpdatePages()
{
    // The field's value is written into the line because it may have changed by the time the test
    // reads it.
    Record("LogicMenu_UpdatePages logicSolveRecount=" + std::to_string(logicSolveRecount));
}

void KVRGameWorld::LogicMenu_LoadPage()
{
    Record("LogicMenu_LoadPage");
}

KVRButtonBonus* KVRGameWorld::Control_CreateButtonBonus(GVGUIWindow*, GVString id, GVString, int, int,
                                                        int (*)(GVGUIWindow*, int, int), int)
{
    Record("Control_CreateButtonBonus " + id);
    // Callers get no button, so what they do with the result must allow for null.
    return nullptr;
}

// Records the name typed and closes the new-profile dialog (its backdrop too)
// as the real one does, destroying the name field that called it.
int OnProfileNewOk(GVGUIWindow*, int, int)
{
    GVGUIManager* gui = GetGUIManager();
    GVGUIWindow* field = gui ? gui->GetWindow("DLG_PROFILE_NEW_EDIT") : nullptr;
    // The caption is read before the windows are destroyed; field must not be used after that.
    Record("OnProfileNewOk " + (field ? field->GetCaption() : GVString()));
    if (gui)
    {
        gui->DestroyWindow("DLG_PROFILE_NEW");
        gui->DestroyWindow("DLG_PROFILE_NEW_DUMMY");
    }
    return 1;
}
