#pragma once

#include <string>

class GVGUIWindow;

// A notice asked for while another was open ("DLG_INFORMATION"): its heading,
// three lines and the callback of its OK, shown once the open one has closed.
struct KVRNotice
{
    std::string heading;
    std::string lines[3];
    int (*onOk)(GVGUIWindow* window, int a, int b) = nullptr;
};
