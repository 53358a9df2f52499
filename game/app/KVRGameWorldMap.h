#pragma once

class GVGUIWindow;

// The Quest world map's buttons (control, 0, 0), each returning 1.
// The window is the pressed location button; its caption is the location.
int OnGameMapLocation(GVGUIWindow* window, int a, int b);
int OnGameMapPlay(GVGUIWindow* window, int a, int b);
