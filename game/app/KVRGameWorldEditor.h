#pragma once

class GVGUIWindow;

// The level editor's callbacks (control, 0, 0 or list row), each returning 1.
// SAVE and LOAD take the name field's text as the level name and refuse, with
// a log line, an empty name and one holding a backslash or a slash; a SAVE
// that does not put its file in place is logged. The three tool boxes keep at
// most one tool checked; the lock slider sets the board's locks sensitivity.
int OnEditorSaveFile(GVGUIWindow* window, int a, int b);
int OnEditorLoadFile(GVGUIWindow* window, int a, int b);
int OnEditorLevelClear(GVGUIWindow* window, int a, int b);
int OnEditorLevelFill(GVGUIWindow* window, int a, int b);
int OnEditorLevelAllBreake(GVGUIWindow* window, int a, int b);
int OnEditorLevelAllUnbreak(GVGUIWindow* window, int a, int b);
int OnEditorLevelNewDel(GVGUIWindow* window, int a, int b);
int OnEditorLevelBreaked(GVGUIWindow* window, int a, int b);
int OnEditorLevelSetItem(GVGUIWindow* window, int a, int b);
int OnEditorLogicSaveLay(GVGUIWindow* window, int a, int b);
int OnEditorLogicLoadLay(GVGUIWindow* window, int a, int b);
int OnEditorLogicSaveShu(GVGUIWindow* window, int a, int b);
int OnEditorLogicLoadShu(GVGUIWindow* window, int a, int b);
int OnEditorQuestSetRandom(GVGUIWindow* window, int a, int b);
int OnEditorQuestLockSlider(GVGUIWindow* window, int a, int b);
