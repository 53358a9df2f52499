// Reads arbitrary bytes as the profiles file and plays it as the game does:
// for the first profiles, every saved game is continued through the continue
// dialog, played for a few frames with bonuses that burst crystals and a drag,
// saved as MAIN MENU saves it and left; then the profiles are saved and read
// back. Nothing may crash or overflow; a continued Quest game starts with a
// clock its level's countdown has not run out (so no penguin goes for the
// clock on the first frame); and the file the game wrote reads back to
// exactly the profiles it held, so every value the game wrote is one its
// reader keeps.
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/serialize/GVFilesManager.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldGameType.h"
#include "game/app/KVRProfileBounds.h"
#include "game/app/KVRProfilesFile.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldHost.h"
#include "game/board/KVRFieldItem.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FixedRandom.h"
#include "tests/fakes/ScriptedInput.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fuzz/FuzzSameProfiles.h"
#include "tests/fuzz/FuzzWorkingFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Levels of each mode's list; a saved level index past them starts a new game.
constexpr int kLevels = 8;
// The profiles played, and the frames of each continued game.
constexpr size_t kProfilesPlayed = 3;
constexpr int kFrames = 40;
constexpr uint32_t kFrameMs = 50;
constexpr size_t kLargestInput = 1u << 16;

void PutInt32(std::vector<uint8_t>& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(u >> shift));
}

// Level i of a mode: every cell but a few holes, ice by position, and
// crystals of no group that one move lines up.
std::vector<uint8_t> LevelBytes(int mode, int i)
{
    std::vector<uint8_t> out;
    PutInt32(out, mode);
    if (mode == KVR_MODE_QUEST)
        PutInt32(out, 4 * i);
    for (int k = 0; k < 100; ++k)
    {
        const int x = k % 10;
        const int y = 9 - k / 10;
        if ((x + y + i) % 17 == 16)
        {
            out.push_back(0);
            continue;
        }
        out.push_back(1);
        PutInt32(out, (x * y + i) % 4);
        PutInt32(out, (x + 3 * y + i) % 8);
    }
    for (int pattern = 0; pattern < 2; ++pattern)
        for (int k = 0; k < 100; ++k)
            PutInt32(out, (k + pattern) % 8);
    return out;
}

std::string LevelName(int mode, int i)
{
    return "fuzz_" + std::to_string(mode) + "_" + std::to_string(i);
}

// The board's level files, from memory.
int ReadLevel(const std::string& path, std::vector<uint8_t>* bytes, size_t)
{
    for (const int mode : {KVR_MODE_QUEST, KVR_MODE_RELAX})
        for (int i = 0; i < kLevels; ++i)
            if (path == "Levels\\" + LevelName(mode, i) + ".lvl")
            {
                *bytes = LevelBytes(mode, i);
                return 1;
            }
    return 0;
}

// A record the reader has bounded is one it leaves as it is.
void CheckBounded(const KVRProfileBody& body)
{
    KVRProfileBody again = body;
    if (KVRBoundProfileBody(again, "profiles.dat", 0) ||
        std::memcmp(&again, &body, KVRProfileBody::FileSize) != 0)
        std::abort();
}

void Frame(KVRGameWorld& world, FakeClock& clock)
{
    clock.AdvanceMs(kFrameMs);
    world.Update();
}

// The saved game of the mode continued from the game-type choice, played and
// saved; false when the profile has none.
void PlaySavedGame(KVRGameWorld& world, FakeClock& clock, ScriptedInput& input, int mode)
{
    KVRProfile& profile = world.profiles[static_cast<size_t>(world.currentProfile)];
    const KVRSavedGame& slot = mode == KVR_MODE_QUEST ? profile.questSave : profile.relaxSave;
    if (!slot.valid)
        return;
    world.gameMode = mode;
    world.Dialog_GameType_Show();
    (mode == KVR_MODE_QUEST ? OnGameTypeQuest : OnGameTypeRelax)(nullptr, 0, 0);
    OnContinueContinue(nullptr, 0, 0);
    for (int i = 0; i < 50 && world.fadeActive; ++i)
    {
        clock.AdvanceMs(100);
        world.frameTimer.Update();
        world.Fade_Update();
    }
    if (world.screenState != KVR_SCREEN_GAME || !world.field)
        std::abort();
    KVRField& board = *world.field;
    // The clock a continued Quest game starts with has time left on its level.
    if (mode == KVR_MODE_QUEST &&
        !(std::isfinite(world.questPlayTime) && world.questPlayTime >= 0.0f &&
          world.questPlayTime < KVRGameWorld::QuestTimeLimit(board.levelIndex)))
        std::abort();
    // Bonuses burst crystals wherever the saved cells left some, and a drag
    // moves a row; the frames between let groups burst and the board refill.
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const KVRFieldItem* item = board.grid[static_cast<size_t>((frame * 37) % 100)];
        if (frame % 6 == 5 && item)
            KVRField::ApplyBonus(frame / 6 % 5, item->targetX, item->targetY);
        if (frame % 8 == 4 && item)
        {
            board.OnMouseDown(item->targetX, item->targetY);
            board.OnMouseMove(item->targetX + board.cellWidth, item->targetY);
            board.OnMouseUp(item->targetX + board.cellWidth, item->targetY);
        }
        input.Clear();
        Frame(world, clock);
    }
    world.Game_SaveToProfile();
    world.skipScore = 1;
    KVRGameWorld::Game_ReturnToMenu();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    if (size > kLargestInput)
        return 0;
    folder.Clean({"Data"});
    folder.Write("Data/profiles.dat", data, size);
    FuzzInFolder inside(folder);

    GVEngineSettings settings;
    settings.Width = 1024;
    settings.Height = 768;
    ScriptedInput input;
    GVGUIManager gui;
    GVFilesManager files;
    ServiceOverride services(&settings, &input, &gui, &files);
    files.SetSearchPath("Data", false);
    KVRScopedFieldHost host;
    FieldHost().ReadFile = ReadLevel;
    FakeClock clock(1000);
    // The same draws for every run of an input.
    FixedRandom random({0.13f, 0.71f, 0.42f, 0.97f, 0.05f, 0.58f, 0.86f, 0.29f, 0.64f});

    KVRGameWorld* const previous = g_World;
    {
        KVRGameWorld world;
        g_World = &world;
        for (const int mode : {KVR_MODE_QUEST, KVR_MODE_RELAX})
            for (int i = 0; i < kLevels; ++i)
                world.levelLists[static_cast<size_t>(mode)].push_back(LevelName(mode, i));
        world.screenState = KVR_SCREEN_MAIN_MENU;
        world.frameTimer.Start();
        if (world.Profiles_Load("profiles.dat") && world.currentProfile >= 0)
        {
            for (const KVRProfile& profile : world.profiles)
                CheckBounded(profile);
            for (size_t p = 0; p < world.profiles.size() && p < kProfilesPlayed; ++p)
            {
                world.currentProfile = static_cast<int32_t>(p);
                // The help pages would stop the board; they are not what is played here.
                KVRProfile& profile = world.profiles[p];
                profile.logicShowHelp = profile.questShowHelp = profile.relaxShowHelp = 0;
                PlaySavedGame(world, clock, input, KVR_MODE_QUEST);
                PlaySavedGame(world, clock, input, KVR_MODE_RELAX);
            }
            world.currentProfile = 0;
            if (world.Profiles_Save("profiles.dat") != 1)
                std::abort();
            std::vector<KVRProfile> read;
            int32_t current = -1;
            const GVFilesManager::SavedFile file = files.ReadFile("profiles.dat", KVR_PROFILES_FILE_MOST);
            if (file.Result != GVFilesManager::SavedRead::Read ||
                KVRReadProfiles(file.Bytes, "profiles.dat", read, current) != static_cast<int>(world.profiles.size()) ||
                current != world.currentProfile || !FuzzSameProfiles(read, world.profiles))
                std::abort();
        }
    }
    g_World = previous;
    return 0;
}
