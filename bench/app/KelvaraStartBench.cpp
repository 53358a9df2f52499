// The program's start as a player meets it: the executable's services and
// hooks on SDL's dummy video and audio drivers and the software Direct3D 8
// device, the generated data in a temporary folder, a key pushed as soon as
// the loading screen takes one (0.5 s, which skips the logo's fade-in) and
// again once the load is done. It prints the time from the process's start to
// the first frame in the main-menu state and, in the same run, the pure decode
// time of the same picture files with the engine's codecs from bytes already
// read. The target: the start-up less the 0.5 s wait within 1.5 times the
// decode time. Run after a build: it reads this build's Data folder.
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecBMP.h"
#include "engine/image/GVImageCodecTGA.h"
#include "engine/image/jpeg/GVImageCodecJPG.h"
#include "engine/image/png/GVImageCodecPNG.h"
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "game/app/KVRGameWorld.h"
#include "tests/apps/kelvara/KelvaraRun.h"
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double kWaitSeconds = 0.5;
constexpr double kTargetRatio = 1.5;
constexpr int kDecodeRuns = 5;

// Seconds since the kernel started this process (its clock-tick resolution).
double SecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (start time) counts from the one after the command's closing parenthesis.
    size_t at = text.rfind(')');
    if (at == std::string::npos)
        return -1.0;
    unsigned long long start = 0;
    int field = 2;
    for (size_t i = at + 1; i < text.size() && field < 22; ++i)
        if (text[i] == ' ')
        {
            ++field;
            if (field == 22)
                start = std::strtoull(text.c_str() + i + 1, nullptr, 10);
        }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(start) / ticks;
}

void PushSpace(Uint32 type)
{
    SDL_Event key{};
    key.type = type;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&key);
}

struct Picture
{
    std::string name;
    std::vector<unsigned char> bytes;
};

// The bytes of every picture the loading screen reads, through the files
// manager as the game finds them (the archive).
std::vector<Picture> ReadPictures()
{
    SERIALIZE::GVZipArchiveCodec zip;
    GVFilesManager files;
    files.RegisterArchiveCodec(&zip);
    files.SetSearchPath("Data", true);
    std::vector<Picture> pictures;
    for (const std::string& name : KVRGameWorld::Loading_PictureFiles())
    {
        SERIALIZE::GVFilePtr file(files.OpenFile(name, GV_FILE_READ));
        if (!file)
            continue;
        file->LoadToMemory();
        if (!file->GetMemPtr())
            continue;
        pictures.push_back({name, std::vector<unsigned char>(file->GetMemPtr(), file->GetMemPtr() + file->GetFileSize())});
    }
    return pictures;
}

std::string Extension(const std::string& name)
{
    std::string e = name.substr(name.rfind('.') + 1);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return e;
}

// Decodes every picture once from a memory file; the count that decoded.
int DecodeAll(const std::vector<Picture>& pictures)
{
    int decoded = 0;
    for (const Picture& picture : pictures)
    {
        const std::string extension = Extension(picture.name);
        std::unique_ptr<GVImage> image;
        if (extension == "TGA")
            image.reset(GVImageCodecTGA::Decode(picture.bytes.data(), picture.bytes.size(), picture.name));
        else
        {
            SERIALIZE::GVFile file;
            auto* copy = static_cast<unsigned char*>(std::malloc(picture.bytes.size()));
            std::memcpy(copy, picture.bytes.data(), picture.bytes.size());
            file.AttachImage(copy, static_cast<int>(picture.bytes.size()));
            if (extension == "JPG")
                image.reset(GVImageCodecJPG::Decode(file, picture.name));
            else if (extension == "PNG")
                image.reset(GVImageCodecPNG::Decode(file, picture.name));
            else if (extension == "BMP")
                image.reset(GVImageCodecBMP::Decode(file, picture.name));
        }
        decoded += image != nullptr;
    }
    return decoded;
}
}

int main()
{
    const double startedBeforeMain = SecondsSinceProcessStart();
    const Clock::time_point mainStart = Clock::now();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
    {
        std::printf("no generated data in %s: build the default preset first\n", KELVARA_DATA_DIR);
        return 1;
    }

    // Keys as soon as the screen takes them: one at 0.5 s, one once loaded.
    Clock::time_point firstFrameAt{};
    Clock::time_point requestedAt{};
    Clock::time_point loadedAt{};
    Clock::time_point menuAt{};
    int keysDown = 0;
    bool keyHeld = false;
    const int result = RunKelvara("-windowed", [&] {
        if (!g_World || menuAt != Clock::time_point{})
            return;
        const Clock::time_point now = Clock::now();
        if (firstFrameAt == Clock::time_point{})
            firstFrameAt = now;
        // The update after the one that asked for the load is the load.
        if (g_World->loadRequested && requestedAt == Clock::time_point{})
            requestedAt = now;
        if (g_World->loaded && loadedAt == Clock::time_point{})
            loadedAt = now;
        if (g_World->screenState == 1)
        {
            menuAt = now;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        if (keyHeld)
        {
            PushSpace(SDL_KEYUP);
            keyHeld = false;
            return;
        }
        const bool wanted = (keysDown == 0 && g_World->logoTime >= kWaitSeconds) || (keysDown == 1 && g_World->loaded);
        if (wanted)
        {
            PushSpace(SDL_KEYDOWN);
            keyHeld = true;
            ++keysDown;
        }
    });
    if (result != 0 || menuAt == Clock::time_point{})
    {
        std::printf("the program did not reach the main menu (result %d)\n", result);
        return 1;
    }
    const double fromMain = std::chrono::duration<double>(menuAt - mainStart).count();
    const double startUp = fromMain + startedBeforeMain;

    const std::vector<Picture> pictures = ReadPictures();
    std::vector<double> decodeTimes;
    int decoded = 0;
    for (int run = 0; run < kDecodeRuns; ++run)
    {
        const Clock::time_point begin = Clock::now();
        decoded = DecodeAll(pictures);
        decodeTimes.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    std::sort(decodeTimes.begin(), decodeTimes.end());
    const double decode = decodeTimes[decodeTimes.size() / 2];
    const double ratio = (startUp - kWaitSeconds) / decode;

    std::printf("start-up, process start to the first main-menu frame: %8.1f ms (%.1f ms before main)\n",
                startUp * 1000.0, startedBeforeMain * 1000.0);
    std::printf("  of which the wait for a key:                        %8.1f ms\n", kWaitSeconds * 1000.0);
    std::printf("  start-up less the wait:                             %8.1f ms\n", (startUp - kWaitSeconds) * 1000.0);
    auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    std::printf("  to the loading screen's first update:               %8.1f ms\n",
                ms(mainStart, firstFrameAt) + startedBeforeMain * 1000.0);
    std::printf("  the loading frame (the load and the frame after):   %8.1f ms\n", ms(requestedAt, loadedAt));
    std::printf("  from the load to the first main-menu frame:         %8.1f ms\n", ms(loadedAt, menuAt));
    std::printf("decoding the same %zu pictures (%d decoded) from memory: %6.1f ms (median of %d)\n", pictures.size(),
                decoded, decode * 1000.0, kDecodeRuns);
    std::printf("ratio (start-up less the wait) / decode:              %8.2f (target %.1f or less: %s)\n", ratio,
                kTargetRatio, ratio <= kTargetRatio ? "met" : "missed");
    delete GetLog();
    return 0;
}
