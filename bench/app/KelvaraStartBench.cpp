// The program's start as a player meets it: the executable's services and
// hooks on SDL's dummy video and audio drivers and the software Direct3D 8
// device, the generated data in a temporary folder, a key pushed as soon as
// the loading screen takes one (0.5 s, which skips the logo's fade-in) and
// again once the load is done. The bench starts the program five times, each
// a fresh process timed from its exec to the first frame in the main-menu
// state, and after each start times the pure decode of the same picture files
// with the engine's codecs from bytes already read. The target: the median
// start-up less the 0.5 s wait within 1.5 times the median decode time. Run
// after a build: it reads this build's Data folder.
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecBMP.h"
#include "engine/image/GVImageCodecManager.h"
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
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double kWaitSeconds = 0.5;
constexpr double kTargetRatio = 1.5;
constexpr int kStarts = 5;

constexpr const char* kExecTimeVariable = "KV_START_BENCH_EXEC_NS";

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// This build's generated data, linked into the folder the bench works in;
// false after saying why.
bool LinkData(const TempWorkingDirectory& dir)
{
    if (LinkGameData(KELVARA_DATA_DIR, dir.Path()))
        return true;
    std::printf("no generated data in %s: build the default preset first\n", KELVARA_DATA_DIR);
    return false;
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

// Decodes every picture once from a memory file; the count that decoded.
int DecodeAll(const std::vector<Picture>& pictures)
{
    int decoded = 0;
    for (const Picture& picture : pictures)
    {
        const std::string extension = ToUpperCase(GetFileExtension(picture.name));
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

// One start in this process, begun by an exec at execAt: its figures in one
// line on standard output for the bench that started it.
int RunOneStart(long long execAt)
{
    const double startedBeforeMain = static_cast<double>(MonotonicNanoseconds() - execAt) * 1e-9;
    const Clock::time_point mainStart = Clock::now();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    TempWorkingDirectory dir;
    if (!LinkData(dir))
        return 1;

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
        if (g_World->screenState == KVR_SCREEN_MAIN_MENU)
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
    auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    const double beforeMain = startedBeforeMain * 1000.0;
    std::printf("start %.3f %.3f %.3f %.3f %.3f\n", ms(mainStart, menuAt) + beforeMain, beforeMain,
                ms(mainStart, firstFrameAt) + beforeMain, ms(requestedAt, loadedAt), ms(loadedAt, menuAt));
    delete GetLog();
    return 0;
}

struct StartFigures
{
    double startUp = 0;    // ms, process start to the first main-menu frame
    double beforeMain = 0; // ms, from the exec
    double firstUpdate = 0;
    double loadFrame = 0;
    double loadToMenu = 0;
};

// Starts this program again as a fresh process, timed from its exec.
bool TimeOneStart(StartFigures* figures)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
    {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0)
    {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        setenv(kExecTimeVariable, std::to_string(MonotonicNanoseconds()).c_str(), 1);
        execl("/proc/self/exe", "kv_start_bench", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string output;
    char buffer[512];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const size_t at = output.rfind("start ");
    if (at != std::string::npos &&
        std::sscanf(output.c_str() + at, "start %lf %lf %lf %lf %lf", &figures->startUp, &figures->beforeMain,
                    &figures->firstUpdate, &figures->loadFrame, &figures->loadToMenu) == 5 &&
        WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::fputs(output.c_str(), stdout);
    return false;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main()
{
    if (const char* execAt = std::getenv(kExecTimeVariable))
    {
        const long long at = std::strtoll(execAt, nullptr, 10);
        unsetenv(kExecTimeVariable);
        return RunOneStart(at);
    }

    // The pictures as the game finds them, in a folder like the starts' own.
    TempWorkingDirectory dir;
    if (!LinkData(dir))
        return 1;
    const std::vector<Picture> pictures = ReadPictures();
    if (pictures.empty())
    {
        std::printf("no picture of the loading screen could be read from %s\n", KELVARA_DATA_DIR);
        return 1;
    }

    // A decode after every start, so that both sample the machine alike when
    // its speed drifts during the run; the timed one follows an untimed one,
    // so it is the decode alone, its memory and caches warm.
    std::vector<StartFigures> starts;
    std::vector<double> decodeTimes;
    int decoded = 0;
    for (int run = 0; run < kStarts; ++run)
    {
        StartFigures figures;
        if (!TimeOneStart(&figures))
        {
            std::printf("start %d did not reach the main menu\n", run + 1);
            return 1;
        }
        starts.push_back(figures);
        DecodeAll(pictures);
        const Clock::time_point begin = Clock::now();
        decoded = DecodeAll(pictures);
        decodeTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    const double decode = Median(decodeTimes);

    std::printf("%d starts, each from its exec to the first main-menu frame (ms):\n", kStarts);
    std::printf("  %-6s %10s %12s %18s %14s %18s %12s\n", "start", "start-up", "before main", "to the first update",
                "loading frame", "load to the menu", "less wait");
    auto column = [&](double StartFigures::* field) {
        std::vector<double> values;
        for (const StartFigures& figures : starts)
            values.push_back(figures.*field);
        return Median(values);
    };
    for (size_t i = 0; i < starts.size(); ++i)
    {
        const StartFigures& f = starts[i];
        std::printf("  %-6zu %10.1f %12.1f %18.1f %14.1f %18.1f %12.1f\n", i + 1, f.startUp, f.beforeMain,
                    f.firstUpdate, f.loadFrame, f.loadToMenu, f.startUp - kWaitSeconds * 1000.0);
    }
    const double startUp = column(&StartFigures::startUp);
    std::printf("  %-6s %10.1f %12.1f %18.1f %14.1f %18.1f %12.1f\n", "median", startUp,
                column(&StartFigures::beforeMain), column(&StartFigures::firstUpdate),
                column(&StartFigures::loadFrame), column(&StartFigures::loadToMenu), startUp - kWaitSeconds * 1000.0);
    std::printf("  of which the wait for a key: %.1f ms\n", kWaitSeconds * 1000.0);
    std::printf("decoding the same %zu pictures (%d decoded) from memory, warm, after each start: %6.1f ms (median of %d)\n",
                pictures.size(), decoded, decode, kStarts);
    const double ratio = (startUp - kWaitSeconds * 1000.0) / decode;
    std::printf("ratio (median start-up less the wait) / decode:      %8.2f (target %.1f or less: %s)\n", ratio,
                kTargetRatio, ratio <= kTargetRatio ? "met" : "missed");
    return 0;
}
