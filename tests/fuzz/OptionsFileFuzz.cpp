// Reads arbitrary bytes as the options file: nothing may crash or read
// outside the input, and whatever was read must write out and read back to
// the same record.
#include "game/app/KVRGameWorld.h"
#include "game/app/KVROptionsFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void Read(const void* data, size_t size, KVRGameWorld& world)
{
    // fmemopen of zero bytes is refused; an empty file reads nothing anyway.
    if (size == 0)
        return;
    std::unique_ptr<std::FILE, FileCloser> file(fmemopen(const_cast<void*>(data), size, "r"));
    if (file)
        KVRReadOptions(file.get(), world);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KVRGameWorld world;
    Read(data, size, world);

    char text[512];
    const int n = std::snprintf(text, sizeof text,
                                "MUSIC VOLUME : %d\nSOUND VOLUME : %d\nWIDTH : %d\nHEIGHT : %d\nBPP : %d\n"
                                "RENDER : %s\nFULLSCREEN : %d\n",
                                world.musicVolume, world.soundVolume, world.screenWidth, world.screenHeight,
                                world.bitsPerPixel, world.renderClassId == 6 ? "DX8" : "OGL", world.fullScreen);
    KVRGameWorld again;
    Read(text, static_cast<size_t>(n), again);
    const int expectedRender = world.renderClassId == 6 ? 6 : 5;
    if (again.musicVolume != world.musicVolume || again.soundVolume != world.soundVolume ||
        again.screenWidth != world.screenWidth || again.screenHeight != world.screenHeight ||
        again.bitsPerPixel != world.bitsPerPixel || again.fullScreen != world.fullScreen ||
        again.renderClassId != expectedRender)
        std::abort();
    return 0;
}
