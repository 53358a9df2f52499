#pragma once

class GVGUIWindow;

// The game-type and continue buttons (control, 0, 0), each returning 1.
// While a fade runs they change nothing.
int OnGameTypeLogic(GVGUIWindow* window, int a, int b);
int OnGameTypeQuest(GVGUIWindow* window, int a, int b);
int OnGameTypeRelax(GVGUIWindow* window, int a, int b);
int OnGameTypeReturn(GVGUIWindow* window, int a, int b);
int OnContinueContinue(GVGUIWindow* window, int a, int b);
int OnContinueNew(GVGUIWindow* window, int a, int b);
int OnContinueCancel(GVGUIWindow* window, int a, int b);
