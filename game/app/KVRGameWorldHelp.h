#pragma once

class GVGUIWindow;

// HELP of the main menu and of the in-game menu, and the help pages' controls
// (control, 0, 0), each returning 1. NEXT and PREV walk Logic, Quest, Relax;
// the check box sets the page's show-help flag of the current profile
// (checked: 0).
int OnMainMenuHelp(GVGUIWindow* window, int a, int b);
int OnInGameMenuHelp(GVGUIWindow* window, int a, int b);
int OnHelpOk(GVGUIWindow* window, int a, int b);
int OnHelpDontShow(GVGUIWindow* window, int a, int b);
int OnHelpNext(GVGUIWindow* window, int a, int b);
int OnHelpPrev(GVGUIWindow* window, int a, int b);
