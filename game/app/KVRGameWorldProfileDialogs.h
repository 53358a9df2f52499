#pragma once

class GVGUIWindow;

// The new-profile dialog's accept callback (the name field calls it with
// null, 0, 0 on Enter).
int OnProfileNewOk(GVGUIWindow* window, int a, int b);

// The buttons of the profile dialogs (control, 0, 0), each returning 1. The
// chooser's ACCEPT makes the chosen row current; a deletion keeps
// currentProfile on the same player, or on the row then chosen when the
// current profile itself went.
int OnProfileOk(GVGUIWindow* window, int a, int b);
int OnProfileCancel(GVGUIWindow* window, int a, int b);
int OnProfileNew(GVGUIWindow* window, int a, int b);
int OnProfileDelete(GVGUIWindow* window, int a, int b);
int OnProfileNewCancel(GVGUIWindow* window, int a, int b);
int OnProfileDeleteYes(GVGUIWindow* window, int a, int b);
int OnProfileDeleteNo(GVGUIWindow* window, int a, int b);
