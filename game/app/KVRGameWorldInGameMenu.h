#pragma once

class GVGUIWindow;

// The in-game menu's and the game-saved notice's buttons (control, 0, 0),
// each returning 1; the menu's HELP is declared with the help pages.
int OnInGameMenuReturn(GVGUIWindow* window, int a, int b);
int OnInGameMenuOptions(GVGUIWindow* window, int a, int b);
int OnInGameMenuMainMenu(GVGUIWindow* window, int a, int b);
int OnGameSavedOk(GVGUIWindow* window, int a, int b);
