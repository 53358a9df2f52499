#pragma once

class GVGUIWindow;

// The side panel's buttons (control, 0, 0), each returning 1; MENU also
// serves the world map and the Logic panel. While a fade runs MENU, HINT and
// the bonuses change nothing. MENU opens the in-game menu (also over the map)
// unless the board slides or a trophy shows; HINT and the bonuses act only on
// a board at rest without an end state, the map or a trophy on show; a bonus
// is armed only when the player has one and every crystal is idle.
int OnGameMenuMenu(GVGUIWindow* window, int a, int b);
int OnGameMenuHint(GVGUIWindow* window, int a, int b);
// The window is the pressed bonus button.
int OnGameMenuBonus(GVGUIWindow* window, int a, int b);
