// The options record and its text file.
#include "game/app/KVRGameWorld.h"
#include "game/app/KVROptionsFile.h"

#include "engine/core/GVClassIds.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVStdFile.h"

#include <cstdio>
#include <cstring>

namespace
{
// A side of 0 or less would open a window that no screen or dialog fits in,
// the options dialog included, so the file could never be mended from inside
// the game.
void TakeWindowSide(int32_t& side, const char* key, int value)
{
    if (value > 0)
    {
        side = value;
        return;
    }
    GetLog()->Warning("KVRGameWorld::Options_Load() - %s : %d ignored, a window side must be above 0; it stays %d.",
                      key, value, side);
}
}

int KVRGameWorld::Options_Load(std::string fileName)
{
    GVStdFilePtr file(std::fopen(fileName.c_str(), "r"));
    if (!file)
    {
        GetLog()->Error("KVRGameWorld::Options_Load() - Can't open file %s.", fileName.c_str());
        return 0;
    }
    KVRReadOptions(file.get(), *this);
    return 1;
}

void KVRReadOptions(std::FILE* in, KVRGameWorld& world)
{
    // Each line is one formatted read from where the previous one stopped, so
    // a line that does not match stops every later line at the same character.
    // Values go through locals: a field keeps its value unless its line matched.
    int value = 0;
    if (std::fscanf(in, "MUSIC VOLUME : %d\n", &value) == 1)
        world.musicVolume = value;
    if (std::fscanf(in, "SOUND VOLUME : %d\n", &value) == 1)
        world.soundVolume = value;
    if (std::fscanf(in, "WIDTH : %d\n", &value) == 1)
        TakeWindowSide(world.screenWidth, "WIDTH", value);
    if (std::fscanf(in, "HEIGHT : %d\n", &value) == 1)
        TakeWindowSide(world.screenHeight, "HEIGHT", value);
    if (std::fscanf(in, "BPP : %d\n", &value) == 1)
        world.bitsPerPixel = value;
    // The token is consumed whole (a bounded read, then the rest of the run),
    // but only its first three characters decide.
    char token[4] = {};
    if (std::fscanf(in, "RENDER : %3s", token) == 1)
    {
        std::fscanf(in, "%*[^ \t\n\r\v\f]");
        std::fscanf(in, "\n");
        if (std::strcmp(token, "OGL") == 0)
            world.renderClassId = GV_CLASS_RENDER_GL;
        else if (std::strcmp(token, "DX8") == 0)
            world.renderClassId = GV_CLASS_RENDER_D3D8;
    }
    if (std::fscanf(in, "FULLSCREEN : %d\n", &value) == 1)
        world.fullScreen = value;
}

int KVRGameWorld::Options_Save(std::string fileName)
{
    // Written to a neighbour and renamed into place, so a failed write never
    // leaves half a file behind.
    const std::string temporary = fileName + ".tmp";
    GVStdFilePtr file(std::fopen(temporary.c_str(), "w"));
    if (!file)
    {
        GetLog()->Error("KVRGameWorld::Options_Save() - Can't open file %s.", fileName.c_str());
        return 0;
    }
    std::FILE* out = file.get();
    std::fprintf(out, "MUSIC VOLUME : %d\n", musicVolume);
    std::fprintf(out, "SOUND VOLUME : %d\n", soundVolume);
    std::fprintf(out, "WIDTH : %d\n", screenWidth);
    std::fprintf(out, "HEIGHT : %d\n", screenHeight);
    std::fprintf(out, "BPP : %d\n", bitsPerPixel);
    std::fprintf(out, "RENDER : %s\n", renderClassId == GV_CLASS_RENDER_D3D8 ? "DX8" : "OGL");
    std::fprintf(out, "FULLSCREEN : %d\n", fullScreen);
    const bool written = std::ferror(out) == 0;
    if (std::fclose(file.release()) != 0 || !written || std::rename(temporary.c_str(), fileName.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        GetLog()->Error("KVRGameWorld::Options_Save() - Can't open file %s.", fileName.c_str());
        return 0;
    }
    return 1;
}
