#pragma once

#include <array>
#include <string>

class GVGUIWindow;

// The buttons of the main menu and the quit question (control, 0, 0), each
// returning 1; ACHIEVEMENTS and HELP are declared with the room and the help
// pages.
int OnMainMenuStart(GVGUIWindow* window, int a, int b);
int OnMainMenuScores(GVGUIWindow* window, int a, int b);
int OnMainMenuOptions(GVGUIWindow* window, int a, int b);
int OnMainMenuQuit(GVGUIWindow* window, int a, int b);
int OnQuitYes(GVGUIWindow* window, int a, int b);
int OnQuitNo(GVGUIWindow* window, int a, int b);

// The main menu's credits, in the order the ticker shows them; the blanks at
// the end of a line lengthen the pause after it.
extern const std::array<std::string, 13> g_CreditsLines;
