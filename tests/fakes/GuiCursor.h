#pragma once

class GVGUIManager;
class ScriptedInput;

// Driving the GUI manager's cursor through a scripted input, as a player
// moves and clicks the mouse; every queued event is processed at once.

// Puts the cursor at (x, y) by queued moves from where it is; stops early where
// a move no longer moves it (a screen edge).
void MoveGuiCursorTo(GVGUIManager& gui, ScriptedInput& input, int x, int y);
// Presses and releases the button where the cursor is.
void ClickGuiButton(GVGUIManager& gui, ScriptedInput& input, int button = 1);
