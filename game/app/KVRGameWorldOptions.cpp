// The options record and its text file.
#include "game/app/KVRGameWorld.h"
#include "game/app/KVROptionsFile.h"

#include "engine/core/GVClassIds.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVStdFile.h"
#include "engine/serialize/GVFilesManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The seven lines take about a hundred bytes; nothing past this is looked at.
constexpr size_t kMaxOptionsBytes = 1 << 20;

// A side below the smallest entry of the options dialog's table would open a
// window that no screen or dialog fits in, the options dialog included, so
// the file could never be mended from inside the game.
void TakeWindowSide(int32_t& side, const char* key, int value, const std::string& text, int smallest)
{
    if (value >= smallest)
    {
        side = value;
        return;
    }
    GetLog()->Warning("KVRGameWorld::Options_Load() - %s : %s ignored, the window must be at least %d x %d; it "
                      "stays %d.",
                      key, text.c_str(), KVR_SMALLEST_WIDTH, KVR_SMALLEST_HEIGHT, side);
}

// The bars of the options dialog and the sound manager take 0 to 100: a
// volume past them is brought to the nearer end here, so that the record, the
// bar and what APPLY writes back all hold the volume the game plays at.
void TakeVolume(int32_t& volume, const char* key, int value, const std::string& text)
{
    volume = std::clamp(value, KVR_QUIETEST, KVR_LOUDEST);
    if (volume == value)
        return;
    GetLog()->Warning("KVRGameWorld::Options_Load() - %s : %s out of range, a volume goes from %d to %d; it is read "
                      "as %d.",
                      key, text.c_str(), KVR_QUIETEST, KVR_LOUDEST, volume);
}

// "%d"'s reading (white space, a sign, digits), except that a number past the
// range of an int saturates instead of wrapping, as the command line's do.
// text gets the number as written.
bool ReadNumber(std::FILE* in, int& value, std::string& text)
{
    std::fscanf(in, " ");
    text.clear();
    int c = std::fgetc(in);
    if (c == '+' || c == '-')
    {
        text += static_cast<char>(c);
        c = std::fgetc(in);
    }
    constexpr long long kBeyond = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    bool digits = false;
    for (; c >= '0' && c <= '9'; c = std::fgetc(in))
    {
        digits = true;
        text += static_cast<char>(c);
        magnitude = std::min(magnitude * 10 + (c - '0'), kBeyond);
    }
    if (c != EOF)
        std::ungetc(c, in);
    if (!digits)
        return false;
    const long long number = text[0] == '-' ? -magnitude : magnitude;
    value = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
    return true;
}

// One "KEY : number" line from where the previous one stopped: each blank of
// the key and around the colon matches any run of white space, including
// none, and white space after the number is skipped.
bool ReadLine(std::FILE* in, const char* key, int& value, std::string& text)
{
    int matched = -1;
    std::fscanf(in, (std::string(key) + " :%n").c_str(), &matched);
    if (matched < 0 || !ReadNumber(in, value, text))
        return false;
    std::fscanf(in, " ");
    return true;
}
}

int KVRGameWorld::Options_Load(std::string fileName)
{
    const GVFilesManager::SavedFile file = GVFilesManager::ReadSavedFile("", fileName, kMaxOptionsBytes);
    if (file.Result == GVFilesManager::SavedRead::Missing)
    {
        GetLog()->Error("KVRGameWorld::Options_Load() - Can't open file %s.", fileName.c_str());
        return 0;
    }
    if (file.Result == GVFilesManager::SavedRead::Unreadable)
    {
        const bool notAFile = file.Error == EISDIR || file.Error == EINVAL;
        GetLog()->Error("KVRGameWorld::Options_Load() - Can't open file %s: %s. The defaults are used, and it is "
                        "left as it is.",
                        fileName.c_str(), notAFile ? "it is not a file" : std::strerror(file.Error));
        return 0;
    }
    // An empty file matches nothing (and a stream over no bytes may not open).
    if (file.Bytes.empty())
        return 1;
    GVStdFilePtr in(fmemopen(const_cast<char*>(file.Bytes.data()), file.Bytes.size(), "r"));
    if (in)
        KVRReadOptions(in.get(), *this);
    return 1;
}

void KVRReadOptions(std::FILE* in, KVRGameWorld& world)
{
    // Each line is read from where the previous one stopped, so a line that
    // does not match stops every later line at the same character. Values go
    // through locals: a field keeps its value unless its line matched.
    int value = 0;
    std::string text;
    if (ReadLine(in, "MUSIC VOLUME", value, text))
        TakeVolume(world.musicVolume, "MUSIC VOLUME", value, text);
    if (ReadLine(in, "SOUND VOLUME", value, text))
        TakeVolume(world.soundVolume, "SOUND VOLUME", value, text);
    if (ReadLine(in, "WIDTH", value, text))
        TakeWindowSide(world.screenWidth, "WIDTH", value, text, KVR_SMALLEST_WIDTH);
    if (ReadLine(in, "HEIGHT", value, text))
        TakeWindowSide(world.screenHeight, "HEIGHT", value, text, KVR_SMALLEST_HEIGHT);
    if (ReadLine(in, "BPP", value, text))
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
    if (ReadLine(in, "FULLSCREEN", value, text))
        world.fullScreen = value;
}

int KVRGameWorld::Options_Save(std::string fileName)
{
    char text[512];
    const int length =
        std::snprintf(text, sizeof text,
                      "MUSIC VOLUME : %d\nSOUND VOLUME : %d\nWIDTH : %d\nHEIGHT : %d\nBPP : %d\nRENDER : %s\n"
                      "FULLSCREEN : %d\n",
                      musicVolume, soundVolume, screenWidth, screenHeight, bitsPerPixel,
                      renderClassId == GV_CLASS_RENDER_D3D8 ? "DX8" : "OGL", fullScreen);
    // Written to a neighbour and put in place whole, so a failed write never
    // leaves half a file behind.
    if (const int error = GVFilesManager::SaveFile("", fileName, text, static_cast<size_t>(length)))
    {
        GetLog()->Error("KVRGameWorld::Options_Save() - Can't open file %s. %s.", fileName.c_str(),
                        std::strerror(error));
        return 0;
    }
    return 1;
}
