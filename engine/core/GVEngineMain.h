#pragma once

#include "engine/core/GVString.h"

#include <vector>

namespace SERIALIZE
{
class GVArchiveCodec;
}
class GVImageCodec;

// What the executable hands the engine's entry point: the command line and the
// codecs it made, registered in this order with the files manager and the
// image-codec manager.
struct GVEngineStartup
{
    void* Instance = nullptr;
    GVString CommandLine;
    std::vector<SERIALIZE::GVArchiveCodec*> ArchiveCodecs;
    std::vector<GVImageCodec*> ImageCodecs;
};

// The engine's entry point: registers the codecs, picks the math routines,
// runs the configure hook, creates and initialises the window, the input and
// the render system through the class factory, sets the default render states,
// runs the init hook, the window's loop and the shutdown hook, and frees the
// input, the window and the render system. Returns 0, or 1 when the window,
// the input or the render system could not be made (the hooks after the
// failure do not run; what was made is freed).
int WinMain(const GVEngineStartup& startup);
