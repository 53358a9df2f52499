#include "game/board/KVRFieldHost.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"

namespace
{
void NoSample(const std::string&) {}

int NoWindow(const std::string&)
{
    return 0;
}

GVGUIWindow* FindNoWindow(const std::string&)
{
    return nullptr;
}

void ShowNoWindow(const std::string&, int) {}

void MoveNoWindow(const std::string&, int, int) {}

int NoWindowRect(const std::string&, int*, int*, int*, int*)
{
    return 0;
}

void NoLogicButton(int, int) {}

// Without a GUI cursor no cell is hovered.
void NoCursor(int* x, int* y)
{
    *x = -1;
    *y = -1;
}

int InputKeyDown(uint8_t scanCode)
{
    GVIInput* input = GetInput();
    return input ? input->IsKeyDown(scanCode) : 0;
}

int NoReadFile(const std::string&, std::vector<uint8_t>*)
{
    return 0;
}

int NoWriteFile(const std::string&, const std::vector<uint8_t>&)
{
    return 0;
}
}

KVRFieldHost DefaultFieldHost()
{
    return KVRFieldHost{NoSample,      NoWindow,  FindNoWindow, ShowNoWindow, MoveNoWindow, NoWindowRect,
                        NoLogicButton, NoCursor, InputKeyDown, NoReadFile,   NoWriteFile};
}

KVRFieldHost& FieldHost()
{
    static KVRFieldHost host = DefaultFieldHost();
    return host;
}
