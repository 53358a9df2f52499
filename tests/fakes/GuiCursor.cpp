/*
 * Turns a target position into small queued mouse moves and runs the GUI after each one. The real
 * cursor position is read back every round, so the loop follows what the GUI did.
 */
#include "tests/fakes/GuiCursor.h"

#include "engine/core/GVPoint.h"
#include "engine/gui/GVGUIManager.h"
#include "tests/fakes/ScriptedInput.h"

#include <algorithm>

void MoveGuiCursorTo(GVGUIManager& gui, ScriptedInput& input, int x, int y)
{
    // Moves of up to 9 units move exactly that many pixels.
    GVPoint at = gui.GetMousePos();
    while (at.x != x || at.y != y)
    {
        // Going from x 400 to 420 takes steps of 9, 9 and 2.
        const int dx = std::clamp(x - at.x, -9, 9);
        const int dy = std::clamp(at.y - y, -9, 9); // input y grows downward
        input.Move(dx, 0);
        gui.ProcessInput(1);
        input.Move(0, dy);
        gui.ProcessInput(1);
        const GVPoint now = gui.GetMousePos();
        // Ends only when neither axis moved; with one axis stuck at an edge the other still gets
        // to its target.
        if (now.x == at.x && now.y == at.y)
            break;
        at = now;
    }
}

void ClickGuiButton(GVGUIManager& gui, ScriptedInput& input, int button)
{
    input.Press(button);
    gui.ProcessInput(1);
    input.ReleaseButton(button);
    gui.ProcessInput(1);
}
