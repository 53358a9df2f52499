#pragma once

class GVGUIWindow;

// The plain function of a window's optional user callbacks and of every
// control's notification callback: (window, a, b) -> result.
using GVGUICallback = int (*)(GVGUIWindow* window, int a, int b);
