/*
 * Extends the board fixture with a real GUI and particle manager, the game menu with its bonus
 * buttons, and effect files written into the test's folder. The base constructor has already
 * installed the recording host and created the board when the windows are added. Tests write the
 * effects they need and then advance the board with Frames().
 */
#include "tests/game/board/BonusSceneTestKit.h"

#include "engine/media/GVParticleEffectFile.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleSystem.h"

#include <memory>

BonusSceneTest::BonusSceneTest()
{
    services.Set(&gui, &particles);
    // Replaces the recorded cursor of the base fixture, so HostRecord().cursorX and cursorY no
    // longer steer the board here.
    FieldHost().GetCursor = DefaultFieldHost().GetCursor;
    menu = gui.CreateWindow(GV_GUI_WINDOW, "DLG_GAMEMENU", "", 600, 120, 255, 400, nullptr, 0);
    for (int k = 0; k < 5; ++k)
        bonusButtons[k] = gui.CreateWindow(GV_GUI_BUTTON, "DLG_GAMEMENU_BTN_BONUS" + std::to_string(k + 1), "",
                                           10 + 50 * k, 300, 45, 81, menu, 0);
    auto button = std::make_unique<KVRButtonBonus>();
    // Ownership is given up only once the window is attached; otherwise the unique_ptr still
    // deletes the button.
    if (gui.AttachWindow("DLG_GAMEMENU_BTN_BONUS_FLY", "BONUS_FLY", 0, 0, 48, 48, menu, 0, button.get()))
        fly = button.release();
    if (fly)
        fly->Hide();
}

// The board goes first: the windows and effects it may still reach are ours.
BonusSceneTest::~BonusSceneTest()
{
    world->field = nullptr;
    board.reset();
}

void BonusSceneTest::WriteEffect(const std::string& name, float lifetime, float particleLife)
{
    GVParticleSystem system;
    system.SetLifetime(lifetime);
    GVParticleEmitter* emitter = system.AddEmitter();
    emitter->SetEmission(200);
    // Equal minimum and maximum give every particle the same life.
    emitter->SetLife(particleLife, particleLife);
    emitter->SetStartMin(GVVector2{0.1f, 0.2f});
    emitter->SetStartMax(GVVector2{0.3f, 0.4f});
    dir.WriteFile("Data/ps/" + name, GVParticleEffectFile::Write(system));
}

void BonusSceneTest::WriteAllEffects()
{
    for (const char* name :
         {"PS_BONUS_ONEREMOVE", "PS_BONUS_LINEREMOVE", "PS_BONUS_DYNAMIT", "PS_BONUS_COLORBURN", "PS_BONUS_SHUFFLE"})
        WriteEffect(name, 0.1f, 0.1f);
    // The negative lifetime makes the button's effect endless, unlike the short ones above.
    WriteEffect("PS_BONUS_BTN", -1.0f, 0.5f);
}

void BonusSceneTest::Frames(int count, uint32_t ms)
{
    for (int i = 0; i < count; ++i)
        Frame(ms);
}

GVParticleEmitter& BonusSceneTest::FirstEmitter(GVParticleSystem* system)
{
    // The system must have at least one emitter; those written by WriteEffect() have exactly one.
    return *system->Emitters().front();
}
