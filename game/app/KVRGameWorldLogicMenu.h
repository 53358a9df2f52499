#pragma once

class GVGUIWindow;

// The Logic panel's puzzle buttons and the solved dialog's AGAIN and NEXT
// (control, 0, 0), each returning 1.
int OnLogicSmallButton1(GVGUIWindow* window, int a, int b);
int OnLogicSmallButton2(GVGUIWindow* window, int a, int b);
int OnLogicSmallButton3(GVGUIWindow* window, int a, int b);
int OnLogicSmallButton4(GVGUIWindow* window, int a, int b);
int OnLogicSmallButton5(GVGUIWindow* window, int a, int b);
int OnLogicSolvedAgain(GVGUIWindow* window, int a, int b);
int OnLogicSolvedNext(GVGUIWindow* window, int a, int b);
