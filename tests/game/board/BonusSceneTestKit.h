#pragma once

#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleManager.h"
#include "game/controls/KVRButtonBonus.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/game/board/BoardTestKit.h"

#include <string>

class GVParticleEmitter;
class GVParticleSystem;

// A board with what its bonuses reach around it: a real GUI manager holding the
// game menu "DLG_GAMEMENU" at (600, 120) with its five bonus buttons (45 x 81,
// in a row at (10 + 50 k, 300) inside the menu) and the hidden flying button, the
// skinned one; the GUI cursor as the mouse point; and a particle manager that
// reads effect files from a temporary working folder. Samples are recorded.
class BonusSceneTest : public BoardTest
{
protected:
    BonusSceneTest();
    ~BonusSceneTest() override;

    // Writes "Data\ps\" + name: one emitter whose particles live particleLife
    // seconds, started inside (0.1, 0.2) - (0.3, 0.4), emitting for lifetime
    // seconds (-1 for ever).
    void WriteEffect(const std::string& name, float lifetime, float particleLife);
    // The effects of the five bonuses, lasting a tenth of a second, and the
    // flying button's trail, which never ends by itself (particles of 0.5 s).
    void WriteAllEffects();
    void Frames(int count, uint32_t ms);
    static GVParticleEmitter& FirstEmitter(GVParticleSystem* system);

    TempWorkingDirectory dir;
    GVParticleManager particles;
    GVGUIManager gui;
    GVGUIWindow* menu = nullptr;
    GVGUIWindow* bonusButtons[5] = {};
    KVRButtonBonus* fly = nullptr;
};
