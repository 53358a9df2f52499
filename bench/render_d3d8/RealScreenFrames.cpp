#include "bench/render_d3d8/RealScreenFrames.h"

#include "bench/render_d3d8/CoreWait.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "platform/render_d3d8/SD8BandQueue.h"
#include "platform/render_d3d8/SD8Device.h"
#include "platform/render_d3d8/SD8RasterWorkers.h"
#include "tests/apps/kelvara/KelvaraPlayer.h"
#include "tests/fakes/GameDataLinks.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/game/board/KVRMeltingMove.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// 60 frames a second of game time, near enough.
constexpr uint32_t kFrameMs = 17;

struct FrameFigures
{
    double median = 0;
    double slowest = 0;
    int overTwice = 0; // frames slower than twice the median
};

FrameFigures Figures(const std::vector<double>& times)
{
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    FrameFigures figures;
    figures.median = sorted[sorted.size() / 2];
    figures.slowest = sorted.back();
    for (double t : times)
        figures.overTwice += t > 2.0 * figures.median;
    return figures;
}

// The machine alone, for comparison: frames of a fixed amount of arithmetic
// over a buffer, split into tiles that the caller and the device's kind of
// raster workers take in turn as the device takes its bands (the caller takes
// those left when it would wait), sized so that a frame takes about
// `frameMs`. Whatever makes these frames uneven (the system's other work, a
// virtual CPU held back, a thread put aside mid-tile) is not the game's.
class MachineProbe
{
public:
    // The caller and `workers` (at least one) raster threads.
    explicit MachineProbe(int workers)
        : m_Buffers(static_cast<size_t>(std::max(1, workers)) + 1, std::vector<uint32_t>(kBufferWords)),
          m_Workers(std::make_unique<SD8RasterWorkers>(workers, WorkerJob, this))
    {
    }

    int GetWorkers() const { return m_Workers->GetCount(); }

    // Sets the frames' arithmetic to about `frameMs` on these threads as the
    // machine stands.
    void Calibrate(double frameMs)
    {
        // Steps a millisecond on one thread, from a short calibration (the
        // second of two: the first touches the buffer).
        const long long calibration = 2000000;
        double ms = 0;
        for (int pass = 0; pass < 2; ++pass)
        {
            const Clock::time_point begin = Clock::now();
            Work(0, calibration);
            ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        }
        const double stepsPerMs = static_cast<double>(calibration) / std::max(ms, 1e-3);
        m_TileSteps = static_cast<long long>(stepsPerMs * frameMs * static_cast<double>(m_Buffers.size()) / kTiles);
        // Beside a load the threads get less than a core each, and frames of
        // that arithmetic would come out longer than the screen's, where a
        // thread put aside weighs less: the amount is set again from short
        // runs until its median is the screen's.
        for (int round = 0; round < kRounds; ++round)
        {
            const double median = Figures(Frames(kRoundFrames)).median;
            if (median <= 0 || std::abs(median - frameMs) <= frameMs * 0.05)
                break;
            Scale(frameMs / median);
        }
    }

    // Frames `factor` times as long, as near as a frame's arithmetic can be;
    // a factor from a median of no time at all changes nothing.
    void Scale(double factor)
    {
        if (factor > 0 && std::isfinite(factor))
            m_TileSteps = std::max(1LL, static_cast<long long>(static_cast<double>(m_TileSteps) * factor));
    }

    // The times of `frames` frames, in milliseconds.
    std::vector<double> Frames(int frames)
    {
        std::vector<double> times;
        times.reserve(static_cast<size_t>(frames));
        for (int frame = 0; frame < frames; ++frame)
        {
            const Clock::time_point start = Clock::now();
            m_Tiles.Open(kTiles);
            m_Workers->Start();
            TakeTiles(0);
            m_Tiles.WaitOver();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        return times;
    }

private:
    static constexpr int kTiles = 48;
    static constexpr int kRounds = 6;
    static constexpr int kRoundFrames = 25;
    static constexpr size_t kBufferWords = 1u << 18; // 1 MB a thread

    static void WorkerJob(void* context, int worker, int)
    {
        static_cast<MachineProbe*>(context)->TakeTiles(worker + 1);
    }
    void Work(int thread, long long steps)
    {
        std::vector<uint32_t>& buffer = m_Buffers[static_cast<size_t>(thread)];
        uint32_t x = buffer[0] + 1;
        for (long long i = 0; i < steps; ++i)
        {
            x = x * 1664525u + 1013904223u;
            buffer[static_cast<size_t>(i) & (kBufferWords - 1)] += x;
        }
        buffer[0] = x;
    }
    void TakeTiles(int thread)
    {
        for (int tile; m_Tiles.Take(&tile);)
        {
            Work(thread, m_TileSteps);
            m_Tiles.Finish();
        }
    }

    std::vector<std::vector<uint32_t>> m_Buffers; // the caller's, then each worker's
    SD8BandQueue m_Tiles;
    long long m_TileSteps = 0;
    std::unique_ptr<SD8RasterWorkers> m_Workers; // last: the workers go before the tiles they read
};

SD8Device* Device()
{
    auto* rs = dynamic_cast<GVD3D8RenderSystem*>(GetRenderSystem());
    return rs ? rs->GetDevice() : nullptr;
}

bool Shows(const char* id)
{
    return KelvaraPlayer::Shows(id);
}

bool Settled()
{
    return KelvaraPlayer::Settled();
}

int Bursting()
{
    int count = 0;
    if (const KVRField* board = g_World->field)
        for (const KVRFieldItem* item : board->grid)
            count += item && item->state == 3;
    return count;
}

bool BoardAtRest()
{
    const KVRField* board = g_World->field;
    return board && KelvaraPlayer::BoardAtRest(*board);
}

// One way of drawing a screen: its frames over every turn, and the machine
// alone's beside them.
struct Way
{
    int workers = 0; // as SetWorkerCount takes it
    std::vector<double> times;
    std::vector<double> machine;
    double seconds = 0;
    double waitedSeconds = 0; // the game's thread, waiting for a core
    double probeMedian = 0;   // of the machine's frames in the last turn
    std::unique_ptr<MachineProbe> probe;
};

// `count` frames of the screen as it stands with `way`'s raster threads, and
// as many of the machine alone straight after; false when the loop stopped.
bool MeasureTurn(KelvaraPlayer& player, SD8Device& device, Way& way, int count)
{
    device.SetWorkerCount(way.workers);
    if (!player.Frames(20))
        return false;
    // The loop times its own frames: the script takes no turn between them.
    std::vector<Clock::time_point> starts;
    starts.reserve(static_cast<size_t>(count) + 1);
    // How much the game's thread waited for a core, from the first frame to the last.
    std::optional<CoreWait> wait;
    double waited = 0;
    player.SetFrameWatch([&] {
        starts.push_back(Clock::now());
        if (starts.size() == 1)
            wait.emplace();
        else if (starts.size() == static_cast<size_t>(count) + 1)
            waited = wait->Share();
    });
    const bool ran = player.Frames(count + 1);
    player.SetFrameWatch(nullptr);
    if (!ran || starts.size() < static_cast<size_t>(count) + 1)
        return false;
    std::vector<double> times;
    for (size_t i = 1; i < starts.size(); ++i)
        times.push_back(std::chrono::duration<double, std::milli>(starts[i] - starts[i - 1]).count());
    const double seconds = std::chrono::duration<double>(starts.back() - starts.front()).count();
    way.seconds += seconds;
    way.waitedSeconds += waited * seconds;
    way.times.insert(way.times.end(), times.begin(), times.end());
    // The same threads at the same pace, the game left out: set to the
    // screen's median from the first turn, and to each turn's from the one
    // before.
    const double median = Figures(times).median;
    if (way.probe == nullptr)
    {
        way.probe = std::make_unique<MachineProbe>(device.GetWorkerCount());
        way.probe->Calibrate(median);
    }
    else
        way.probe->Scale(median / way.probeMedian);
    const std::vector<double> machine = way.probe->Frames(count);
    way.probeMedian = Figures(machine).median;
    way.machine.insert(way.machine.end(), machine.begin(), machine.end());
    return true;
}

// The screen as it stands, `frames` frames with one raster thread and as many
// with the device's default workers for all cores, in turns of a tenth each:
// the machine's other work comes and goes within a run, and so weighs on both
// ways alike. True when both were measured.
bool Measure(KelvaraPlayer& player, const char* name, int frames)
{
    SD8Device* device = Device();
    if (!device)
        return false;
    Way ways[2];
    ways[0].workers = 1;
    ways[1].workers = 0;
    constexpr int kTurns = 10;
    for (int turn = 0; turn < kTurns; ++turn)
    {
        const int count = frames * (turn + 1) / kTurns - frames * turn / kTurns;
        for (Way& way : ways)
            if (!MeasureTurn(player, *device, way, count))
                return false;
    }
    for (const Way& way : ways)
    {
        const FrameFigures screen = Figures(way.times), machine = Figures(way.machine);
        std::printf("screen %s|%d|%.1f|%.2f|%.2f|%d|%.2f|%.2f|%d\n", name, way.probe->GetWorkers(),
                    way.times.size() / way.seconds, screen.median, screen.slowest, screen.overTwice, machine.median,
                    machine.slowest, machine.overTwice);
        std::printf("screens-note %s, %s: the game's thread waited for a core %.0f %% of the time\n", name,
                    way.workers == 0 ? "all cores" : "1 thread", way.waitedSeconds / way.seconds * 100.0);
    }
    std::fflush(stdout);
    device->SetWorkerCount(0);
    return true;
}

bool ToWorldMap(KelvaraPlayer& p)
{
    return p.Click("DLG_MAINMENU_BTN_START") && p.Click("DLG_GAMETYPE_BTN_QUEST") &&
           (!Shows("DLG_CONTINUE") || p.Click("DLG_CONTINUE_BTN_NEW")) &&
           p.WaitUntil([] { return g_World->screenState == KVR_SCREEN_GAME && Settled(); }, 10.0f) &&
           (!Shows("DLG_HELP") || p.Click("DLG_HELP_BTN_OK")) &&
           p.WaitUntil([] { return Shows("DLG_GAMEMAP"); }, 5.0f);
}

// Location 1, a move the hints would show, and the first frames of its burst.
bool ToBurst(KelvaraPlayer& p)
{
    if (!p.Click("DLG_GAMEMAP_BTN_BTN1") || (Shows("DLG_GAMEMAP") && !p.Click("DLG_GAMEMAP_BTN_CONTINUE")) ||
        !p.WaitUntil([] { return !Shows("DLG_GAMEMAP") && BoardAtRest(); }, 20.0f))
        return false;
    KVRFieldMove move;
    KVRField& board = *g_World->field;
    return KVRMeltingMove(board, move) &&
           p.Drag(KelvaraPlayer::CellCentre(board, move.startX, move.startY), KelvaraPlayer::CellCentre(board, move.targetX, move.targetY)) &&
           p.WaitUntil([] { return Bursting() > 0; }, 5.0f) && p.Frames(4);
}
}

int RunRealScreenFrames(int frames)
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempWorkingDirectory dir;
    if (!LinkGameData(KELVARA_DATA_DIR, dir.Path()))
    {
        std::printf("screens-error no generated data in %s\n", KELVARA_DATA_DIR);
        return 1;
    }
    GVScopedServices scope;
    KelvaraPlayer player;
    player.SetRealTimeLimit(1800);
    int measured = 0;
    std::string failed;
    player.Play("-windowed -width 1024 -height 768", [&](KelvaraPlayer& p) {
        p.SetFrameMs(kFrameMs);
        if (!p.ToMainMenu("Bench"))
        {
            failed = "the main menu";
            return;
        }
        // The snow falls from the top: let it fill the screen.
        p.Frames(300);
        measured += Measure(p, "main menu", frames);
        if (!ToWorldMap(p))
        {
            failed = "the world map";
            return;
        }
        p.Frames(60);
        measured += Measure(p, "Quest world map", frames);
        if (!ToBurst(p))
        {
            failed = "a burst";
            return;
        }
        p.SetFrameMs(0);
        const int before = Bursting();
        measured += Measure(p, "Quest game mid-burst", frames);
        if (Bursting() != before)
            std::printf("screens-note the burst moved on while the clock stood (%d crystals, then %d)\n", before,
                        Bursting());
        p.SetFrameMs(kFrameMs);
    });
    if (!failed.empty())
        std::printf("screens-error the player did not reach %s\n", failed.c_str());
    delete GetLog();
    return measured == 3 ? 0 : 1;
}

void PrintRealScreenFrames(const char* self, int frames, int load)
{
    const std::string command = "'" + std::string(self) + "' --screens " + std::to_string(frames) + " 2>/dev/null";
    std::printf("\nthe real screens at 1024x768, drawn by the game world from the generated data, %d frames each "
                "(a frame: the loop's turn, update, draw and present),\nbeside a background load of %d busy "
                "thread%s of ordinary priority;\nthen the machine alone, the game left out: as many frames of fixed "
                "arithmetic on the same threads, each about the screen's median:\n",
                frames, load, load == 1 ? "" : "s");
    std::printf("%-22s %7s %8s %9s %9s %7s | %9s %9s %7s  %s\n", "screen", "threads", "fps", "median ms",
                "slowest", "over 2x", "machine", "slowest", "over 2x",
                "targets (1 thread: 60 fps; slowest <= 2 x median)");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return;
    // The allowance of slow frames beyond the machine's: 1 % of the frames.
    const int allowance = frames / 100;
    char line[512];
    int rows = 0;
    double oneFps = 0;
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
        char name[64] = {};
        int workers = 0, over = 0, machineOver = 0;
        double fps = 0, median = 0, slowest = 0, machineMedian = 0, machineSlowest = 0;
        if (std::sscanf(line, "screen %63[^|]|%d|%lf|%lf|%lf|%d|%lf|%lf|%d", name, &workers, &fps, &median, &slowest,
                        &over, &machineMedian, &machineSlowest, &machineOver) == 9)
        {
            ++rows;
            const bool one = rows % 2 == 1;
            std::string verdict = one ? (fps >= 60.0 ? "60 fps met, " : "60 fps MISSED, ") : "";
            if (over == 0)
                verdict += "steady";
            else
                verdict += std::to_string(over) + (over == 1 ? " slow frame" : " slow frames") +
                           " (the machine alone: " + std::to_string(machineOver) + ")";
            std::printf("%-22s %7s %8.1f %9.2f %9.2f %7d | %9.2f %9.2f %7d  %s\n", name,
                        one ? "1" : (std::to_string(workers) + "+1").c_str(), fps, median, slowest, over,
                        machineMedian, machineSlowest, machineOver, verdict.c_str());
            if (one)
                oneFps = fps;
            else
            {
                const bool faster = fps >= oneFps, steady = over <= machineOver + allowance;
                std::printf("  %s, load %d: all cores %.1f fps %s 1 thread %.1f; slow frames %d %s %d + %d: %s\n",
                            name, load, fps, faster ? ">=" : "<", oneFps, over, steady ? "<=" : ">", machineOver,
                            allowance, faster && steady ? "met" : "not met");
            }
        }
        else if (std::strncmp(line, "screens-", 8) == 0)
            std::printf("  %s", line + 8);
    }
    pclose(pipe);
    if (rows == 0)
        std::printf("  no figures: the real program did not run\n");
}
