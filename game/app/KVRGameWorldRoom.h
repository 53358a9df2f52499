#pragma once

class GVGUIWindow;

// The main menu's ACHIEVEMENTS and the room's button (control, 0, 0), each
// returning 1. While a fade runs they change nothing.
int OnMainMenuAchievements(GVGUIWindow* window, int a, int b);
int OnAchievementsClose(GVGUIWindow* window, int a, int b);
