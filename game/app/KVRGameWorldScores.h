#pragma once

class GVGUIWindow;

// The high-score dialog's OK (control, 0, 0), returning 1.
int OnScoresOk(GVGUIWindow* window, int a, int b);
