// Reads arbitrary bytes as a level file loaded by the level editor's LOAD in
// each of the three modes, then draws the board and the editor's window once,
// as the frame after the press does. Nothing may crash or overflow; the locks
// slider of a Quest level reads and draws within 0 .. 10 whatever the file
// holds, and what it hands back to the board lies within that range too.
#include "engine/gui/GVGUISlider.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldEditor.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldHost.h"
#include "game/board/KVRGameRules.h"
#include "game/controls/KVRWindowById.h"
#include "tests/fuzz/FuzzScreen.h"
#include "tests/fuzz/FuzzWorkingFolder.h"

#include <cstdint>
#include <cstdlib>

namespace
{
constexpr size_t kLargestInput = 1u << 16;

// The knob, a circle of radius 7 on the slider's middle line, drawn inside
// the slider's rectangle.
void CheckKnob(const RecordingRenderSystem& render, GVGUISlider& slider)
{
    const GVPoint at = slider.GetScreenPos(nullptr);
    int knobs = 0;
    for (const RecordingRenderSystem::Call& circle : render.CallsOf(GV_RS_DRAW_CIRCLE))
    {
        if (circle.Ints[1] != at.y + slider.Height() / 2 || circle.Ints[2] != 7)
            continue;
        ++knobs;
        // Compared without arithmetic on what was drawn, which may be anything.
        if (circle.Ints[0] < at.x + 7 || circle.Ints[0] > at.x + slider.Width() - 7)
            std::abort();
    }
    if (knobs != 2)
        std::abort();
}

void LoadAndDraw(int mode, RecordingRenderSystem& render, GVGUIManager& gui)
{
    KVRGameWorld world;
    g_World = &world;
    world.gameMode = mode;
    world.screenState = KVR_SCREEN_GAME;
    // As a game begins an editor run: the window, then the board.
    world.Dialog_Editor_Show();
    if (!world.field)
        std::abort();
    world.field->StartGame(0, KVRGameRules::ForMode(mode, 1));
    GVGUIWindow* name = KVRWindowById<GVGUIWindow>("EDITOR_EDITFILE");
    if (!name)
        std::abort();
    name->SetCaption("fuzz");
    OnEditorLoadFile(nullptr, 0, 0);

    render.ClearCalls();
    world.field->Render();
    render.ClearCalls();
    gui.Render();
    if (mode != KVR_MODE_QUEST)
        return;
    auto* slider = KVRWindowById<GVGUISlider>("EDITOR_QUEST_LOCKSLIDER");
    if (!slider)
        std::abort();
    CheckKnob(render, *slider);
    const float value = slider->GetValue();
    if (!(value >= 0.0f && value <= 10.0f))
        std::abort();
    // The designer's first touch of the slider hands its value to the board.
    OnEditorQuestLockSlider(slider, 0, 0);
    if (world.field->locksSensitivity < 0 || world.field->locksSensitivity > 10)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    if (size > kLargestInput)
        return 0;
    folder.Clean({"Data/Levels"});
    folder.Write("Data/Levels/fuzz.lvl", data, size);
    FuzzInFolder inside(folder);

    FuzzScreen screen;
    screen.files.SetSearchPath("Data", false);
    KVRScopedFieldHost host;
    FieldHost() = DefaultFieldHost();

    KVRGameWorld* const previousWorld = g_World;
    const int previousMode = g_LevelEditorMode;
    g_LevelEditorMode = 1;
    for (int mode = KVR_MODE_LOGIC; mode <= KVR_MODE_RELAX; ++mode)
        LoadAndDraw(mode, screen.render, screen.gui);
    g_LevelEditorMode = previousMode;
    g_World = previousWorld;
    return 0;
}
