// The values inside a whole profile record, read from the profiles file and
// used as the game uses them: counters at their largest value continued into
// a game with a burst, saved Quest clocks the game cannot have written, and
// every other field of the record outside what the game writes. A record the
// game wrote reads back byte for byte.
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRProfilesFile.h"

#include "engine/gui/GVGUIWindow.h"
#include "engine/image/GVImage.h"
#include "engine/serialize/GVFilesManager.h"
#include "game/app/KVRGameWorldGameType.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldItem.h"
#include "game/controls/KVRDlgTimer.h"
#include "game/controls/KVRStaticNumber.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int kCrystalA = 7;
constexpr int kSavedLevel = 1;
constexpr const char* kNeverWrites = "holds values the game never writes";

std::string BodyBytes(const KVRProfileBody& body)
{
    return std::string(reinterpret_cast<const char*>(&body), KVRProfileBody::FileSize);
}

int CountLines(const LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const std::string& line : log.Lines())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// The profiles file of one profile read back as the loading screen reads it.
KVRProfile ReadBack(const KVRProfile& profile, bool* damaged = nullptr)
{
    const std::vector<uint8_t> bytes = KVRProfilesFileBytes({profile}, 0);
    std::vector<KVRProfile> read;
    int32_t current = -1;
    bool broken = false;
    EXPECT_EQ(KVRReadProfiles(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                              "profiles.dat", read, current, &broken),
              1);
    if (damaged)
        *damaged = broken;
    return read.empty() ? KVRProfile() : read[0];
}

// The level the saved games stand on: every cell with one level of ice and
// no group, the first crystal telling the levels apart.
void FillLevel(KVRField& board, int level)
{
    KVRField::EditCreateAllCells();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            KVRFieldItem* item = board.GetItem(x, y);
            item->type = (x + 3 * y + level) % 8;
            item->ice = 1;
        }
}

// ---------------------------------------------------------------------------
// Each field of the record: a value the game never writes, and what it reads as.

struct FieldCase
{
    const char* name;
    std::function<void(KVRProfileBody&)> damage;
    std::function<void(KVRProfileBody&)> expect; // applied to a new profile
    const char* logged;                          // the field's name in the warning
};

TEST(ProfileBounds, AValueTheGameNeverWritesReadsAsANewGamesAndIsNamedOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto none = [](KVRProfileBody&) {};
    const FieldCase cases[] = {
        {"negative Quest score", [](KVRProfileBody& b) { b.questScore = -5; }, none, "questScore"},
        {"negative Relax score", [](KVRProfileBody& b) { b.relaxScore = std::numeric_limits<int32_t>::min(); },
         none, "relaxScore"},
        {"negative bonus count", [](KVRProfileBody& b) { b.bonusCounts[3] = -1; }, none, "bonusCounts"},
        {"trophy earned as 7", [](KVRProfileBody& b) { b.trophies[4].earned = 7; },
         [](KVRProfileBody& b) { b.trophies[4].earned = 1; }, "trophies"},
        {"negative crystal counter", [](KVRProfileBody& b) { b.crystalsDestroyed = -1; }, none,
         "crystalsDestroyed"},
        {"solved mark 9", [](KVRProfileBody& b) { b.logicSolved[42] = 9; },
         [](KVRProfileBody& b) { b.logicSolved[42] = 1; }, "logicSolved"},
        {"negative Logic page", [](KVRProfileBody& b) { b.logicPage = -3; }, none, "logicPage"},
        {"Logic level 100", [](KVRProfileBody& b) { b.logicLevel = 100; }, none, "logicLevel"},
        {"negative Logic level", [](KVRProfileBody& b) { b.logicLevel = -1; }, none, "logicLevel"},
        {"help flag 2", [](KVRProfileBody& b) { b.questShowHelp = 2; }, none, "questShowHelp"},
        {"Relax total NaN", [=](KVRProfileBody& b) { b.relaxTime = nan; },
         [](KVRProfileBody& b) { b.relaxTime = 0.0f; }, "relaxTime"},
        {"Relax total negative", [](KVRProfileBody& b) { b.relaxTime = -1.0f; }, none, "relaxTime"},
        {"Relax total 1e30", [](KVRProfileBody& b) { b.relaxTime = 1e30f; }, none, "relaxTime"},
        {"negative Relax groups", [](KVRProfileBody& b) { b.relaxGroups = -7; }, none, "relaxGroups"},
        {"negative Relax crystals", [](KVRProfileBody& b) { b.relaxCrystals = -7; }, none, "relaxCrystals"},
        {"Relax slot with a time", [](KVRProfileBody& b) { b.relaxSave.playTime = 3.5f; }, none,
         "relaxSave.playTime"},
        {"slot valid as 5", [](KVRProfileBody& b) { b.relaxSave.valid = 5; },
         [](KVRProfileBody& b) { b.relaxSave.valid = 1; }, "relaxSave.valid"},
        {"slot's negative bonus count", [](KVRProfileBody& b) { b.questSave.bonusCounts[0] = -2; }, none,
         "questSave.bonusCounts"},
        {"negative saved level", [](KVRProfileBody& b) { b.questSave.levelIndex = -3; }, none,
         "questSave.levelIndex"},
        {"Quest clock at its level's limit",
         [](KVRProfileBody& b) {
             b.questSave.levelIndex = 10;
             b.questSave.playTime = KVRGameWorld::QuestTimeLimit(10);
         },
         [](KVRProfileBody& b) { b.questSave.levelIndex = 10; }, "questSave.playTime"},
        {"Quest clock negative", [](KVRProfileBody& b) { b.questSave.playTime = -0.5f; }, none,
         "questSave.playTime"},
        {"Quest clock infinite", [=](KVRProfileBody& b) { b.questSave.playTime = -inf; }, none,
         "questSave.playTime"},
        {"negative clean levels", [](KVRProfileBody& b) { b.questSave.cleanLevels = -4; }, none,
         "questSave.cleanLevels"},
        {"wrong-move flag 3", [](KVRProfileBody& b) { b.questSave.wrongMove = 3; },
         [](KVRProfileBody& b) { b.questSave.wrongMove = 1; }, "questSave.wrongMove"},
        {"saved crystal 8", [](KVRProfileBody& b) { b.questSave.cells[17] = KVRSavedCell{8, 2, 1}; }, none,
         "questSave.cells"},
        {"saved ice 4", [](KVRProfileBody& b) { b.relaxSave.cells[0] = KVRSavedCell{3, 4, 0}; }, none,
         "relaxSave.cells"},
        {"saved lock 2", [](KVRProfileBody& b) { b.relaxSave.cells[99] = KVRSavedCell{3, 1, 2}; }, none,
         "relaxSave.cells"},
        {"Quest progress 51", [](KVRProfileBody& b) { b.questProgress = 51; },
         [](KVRProfileBody& b) { b.questProgress = 50; }, "questProgress"},
        {"negative Quest progress", [](KVRProfileBody& b) { b.questProgress = -1; }, none, "questProgress"},
        {"no penguin", [](KVRProfileBody& b) { b.questPenguins = 0; }, none, "questPenguins"},
        {"four penguins", [](KVRProfileBody& b) { b.questPenguins = 4; }, none, "questPenguins"},
    };
    for (const FieldCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        KVRProfile damaged;
        damaged.name = "ANNA";
        c.damage(damaged);
        KVRProfile expected;
        expected.name = "ANNA";
        c.expect(expected);
        bool broken = false;
        const KVRProfile read = ReadBack(damaged, &broken);
        EXPECT_EQ(BodyBytes(read), BodyBytes(expected));
        EXPECT_TRUE(broken) << "a file holding such a value is kept aside before it is written over";
        EXPECT_EQ(CountLines(log, kNeverWrites), 1);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

// The edges of what the game writes, every one of them at once, read back as
// they were and without a word.
TEST(ProfileBounds, ARecordTheGameCanWriteReadsBackByteForByte)
{
    LogCapture log;
    KVRProfile p;
    p.name = "ZOE";
    p.questScore = p.relaxScore = p.crystalsDestroyed = p.relaxGroups = p.relaxCrystals = kMost;
    for (int32_t& count : p.bonusCounts)
        count = kMost;
    for (KVRTrophyRecord& trophy : p.trophies)
        trophy.earned = 1;
    for (uint8_t& solved : p.logicSolved)
        solved = 1;
    p.logicPage = 19;
    p.logicLevel = 99;
    p.logicNewPage = 1;
    p.logicShowHelp = p.relaxShowHelp = p.questShowHelp = 0;
    p.relaxTime = 9.0e8f;
    p.relaxSave.valid = 1;
    p.relaxSave.levelIndex = 1000;
    // Levels won at their first rest, one after another, count past the trophy's 3.
    p.relaxSave.cleanLevels = 5;
    // A lock may arrive on an empty cell.
    p.relaxSave.cells[5] = KVRSavedCell{-1, 3, 1};
    p.questSave.valid = 1;
    p.questSave.levelIndex = 49;
    p.questSave.playTime = std::nextafter(KVRGameWorld::QuestTimeLimit(49), 0.0f);
    p.questSave.wrongMove = p.questSave.trophyAwarded = 1;
    p.questSave.hintUsed = 0;
    p.questSave.cells[99] = KVRSavedCell{7, 3, 1};
    p.questProgress = 50;
    p.questPenguins = 1;
    bool broken = true;
    const KVRProfile read = ReadBack(p, &broken);
    EXPECT_EQ(BodyBytes(read), BodyBytes(p));
    EXPECT_FALSE(broken);
    EXPECT_EQ(CountLines(log, kNeverWrites), 0);

    // And a new player's record.
    KVRProfile fresh;
    EXPECT_EQ(BodyBytes(ReadBack(fresh, &broken)), BodyBytes(fresh));
    EXPECT_FALSE(broken);
    EXPECT_EQ(CountLines(log, kNeverWrites), 0);
}

// Many fields at once make one line, which names what fits and counts the rest.
TEST(ProfileBounds, ManyFieldsAreNamedInOneLineThatFitsTheLog)
{
    LogCapture log;
    KVRProfile p;
    p.questScore = p.relaxScore = p.crystalsDestroyed = p.relaxGroups = p.relaxCrystals = -1;
    p.logicPage = p.logicLevel = p.questProgress = p.questPenguins = -1;
    p.logicNewPage = p.logicShowHelp = p.relaxShowHelp = p.questShowHelp = p.questHintShown = 5;
    p.relaxTime = -1.0f;
    for (KVRSavedGame* slot : {&p.relaxSave, &p.questSave})
    {
        slot->valid = slot->wrongMove = slot->trophyAwarded = slot->hintUsed = 9;
        slot->cleanLevels = slot->levelIndex = -1;
        slot->playTime = -1.0f;
        slot->cells[0].type = 99;
    }
    ReadBack(p);
    ASSERT_EQ(CountLines(log, kNeverWrites), 1);
    for (const std::string& line : log.Lines())
        if (line.find(kNeverWrites) != std::string::npos)
        {
            EXPECT_NE(line.find("questScore, relaxScore"), std::string::npos) << line;
            EXPECT_NE(line.find(" more)"), std::string::npos) << line;
            // The log cuts a longer line short.
            EXPECT_NE(line.find("they are set to ones it writes."), std::string::npos) << line;
        }
}

// ---------------------------------------------------------------------------
// The record used as the game uses it: the file read at loading, the saved game
// continued, a group burst, the game saved and the file read again.

class ProfileBoundsGame : public KVRWorldTest
{
protected:
    ProfileBoundsGame()
    {
        std::filesystem::create_directories(log.Directory().Path() / "Data" / "Levels");
        files.SetSearchPath("Data", true);
        soundManager->Init();
        GVImage sheet;
        sheet.Allocate(GV_IMAGE_FORMAT_RGBA, 256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                sheet.SetPixel(x, y, (x % 16) < 8 ? GVColor(255, 255, 255, 255) : GVColor(0, 0, 0, 0));
        EXPECT_EQ(fonts.CreateFont("FONT_BASE_1", &sheet), 1);
        gui.SetFontName("FONT_BASE_1");
        for (const int mode : {KVR_MODE_QUEST, KVR_MODE_RELAX})
        {
            world->gameMode = mode;
            std::vector<std::string>& list = world->levelLists[static_cast<size_t>(mode)];
            for (int i = 0; i <= kSavedLevel + 1; ++i)
            {
                const std::string name = "fixture_" + std::to_string(mode) + "_" + std::to_string(i);
                list.push_back(name);
                FillLevel(*world->field, i);
                EXPECT_EQ(KVRField::SaveLevel(name), 1) << name;
            }
            KVRField::EditDeleteAllCells();
        }
        world->screenState = KVR_SCREEN_MAIN_MENU;
        world->frameTimer.Start();
    }

    // A player with a saved game of the mode on level kSavedLevel whose bottom
    // row holds a group ready to burst, and a bonus of each kind, so that the
    // crystals the refill draws cannot leave a Quest board lost; every trophy
    // taken already (a pop-up would stop the board) and no help page to open.
    static KVRProfile Player(int mode)
    {
        KVRProfile p;
        p.name = "ANNA";
        p.logicShowHelp = p.questShowHelp = p.relaxShowHelp = 0;
        for (KVRTrophyRecord& trophy : p.trophies)
            trophy.earned = 1;
        KVRSavedGame& slot = mode == KVR_MODE_QUEST ? p.questSave : p.relaxSave;
        slot.valid = 1;
        slot.levelIndex = kSavedLevel;
        for (int32_t& count : slot.bonusCounts)
            count = 1;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                slot.cells[x + (9 - y) * 10] = KVRSavedCell{(x + 3 * y + kSavedLevel) % 8, 1, 0};
        for (int x = 0; x < 3; ++x)
            slot.cells[x + 90] = KVRSavedCell{kCrystalA, 1, 0};
        return p;
    }

    void WriteProfiles(const KVRProfile& profile)
    {
        const std::vector<uint8_t> bytes = KVRProfilesFileBytes({profile}, 0);
        WriteFile("Data/profiles.dat", std::string(bytes.begin(), bytes.end()));
    }

    // From the game-type choice through CONTINUE into the saved game.
    void Continue(int mode)
    {
        world->gameMode = mode;
        world->Dialog_GameType_Show();
        (mode == KVR_MODE_QUEST ? OnGameTypeQuest : OnGameTypeRelax)(nullptr, 0, 0);
        ASSERT_NE(gui.GetWindow("DLG_CONTINUE"), nullptr);
        OnContinueContinue(nullptr, 0, 0);
        for (int i = 0; i < 100 && world->fadeActive; ++i)
        {
            clock.AdvanceMs(100);
            world->frameTimer.Update();
            world->Fade_Update();
        }
        ASSERT_EQ(world->screenState, KVR_SCREEN_GAME);
    }

    // The profiles file as the next start reads it (a second world would
    // take the GUI and the fonts with it when it goes).
    std::vector<KVRProfile> ReadSaved()
    {
        std::vector<KVRProfile> read;
        const GVFilesManager::SavedFile file = files.ReadFile("profiles.dat", KVR_PROFILES_FILE_MOST);
        int32_t current = -1;
        if (file.Result == GVFilesManager::SavedRead::Read)
            KVRReadProfiles(file.Bytes, "profiles.dat", read, current);
        return read;
    }

    // What the player sees of a counter: the caption of a text, or the text a
    // number label draws.
    std::string Shown(const char* id)
    {
        GVGUIWindow* window = gui.GetWindow(id);
        if (!window)
            return "(no " + std::string(id) + ")";
        auto* number = dynamic_cast<KVRStaticNumber*>(window);
        if (!number)
            return window->GetCaption();
        render.ClearCalls();
        number->Render();
        return render.Texts().empty() ? "" : render.Texts().back().String;
    }
};

struct CounterCase
{
    const char* name;
    int mode;
    int32_t KVRProfileBody::*field;
    const char* shownId; // null: nothing shows it
    const char* shown;
};

struct ClockCase
{
    const char* name;
    float playTime;
};
}

TEST_F(ProfileBoundsGame, ACounterAtItsLargestValueStaysThereThroughABurstAndASave)
{
    const CounterCase cases[] = {
        {"crystalsDestroyed", KVR_MODE_QUEST, &KVRProfileBody::crystalsDestroyed, nullptr, ""},
        {"questScore", KVR_MODE_QUEST, &KVRProfileBody::questScore, "DLG_GAMEMENU_STATIC_SCORE", "999999999"},
        {"relaxScore", KVR_MODE_RELAX, &KVRProfileBody::relaxScore, "DLG_GAMEMENU_RELAXRATING_STATIC6", "214748"},
        {"relaxCrystals", KVR_MODE_RELAX, &KVRProfileBody::relaxCrystals, "DLG_GAMEMENU_RELAXRATING_STATIC4",
         "CRYSTALS: 2147483647"},
        {"relaxGroups", KVR_MODE_RELAX, &KVRProfileBody::relaxGroups, "DLG_GAMEMENU_RELAXRATING_STATIC3",
         "GROUPS: 2147483647"},
    };
    for (const CounterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        world->profiles.clear();
        world->currentProfile = -1;
        KVRProfile player = Player(c.mode);
        player.*c.field = kMost;
        WriteProfiles(player);
        ASSERT_EQ(world->Profiles_Load("profiles.dat"), 1);
        ASSERT_EQ(world->currentProfile, 0);
        KVRProfile& profile = world->profiles[0];
        EXPECT_EQ(profile.*c.field, kMost) << "a value the game writes is read as it is";

        Continue(c.mode);
        const int before = profile.crystalsDestroyed;
        for (int i = 0; i < 40; ++i)
            Frame(50);
        const KVRFieldItem* first = world->field->grid[90];
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ice, 0) << "the saved group burst and melted its ice";
        if (c.field != &KVRProfileBody::crystalsDestroyed)
        {
            EXPECT_GT(profile.crystalsDestroyed, before);
        }
        EXPECT_EQ(profile.*c.field, kMost) << "the counter stops at its largest value";
        if (c.shownId)
        {
            if (c.mode == KVR_MODE_RELAX)
                world->RelaxRating_Update();
            EXPECT_EQ(Shown(c.shownId), c.shown);
        }
        if (c.mode == KVR_MODE_QUEST)
        {
            EXPECT_EQ(world->penguins.size(), 3u);
        }

        // Saved as MAIN MENU saves it and read again, the record is the same.
        world->Game_SaveToProfile();
        ASSERT_EQ(world->Profiles_Save("profiles.dat"), 1);
        const std::vector<KVRProfile> saved = ReadSaved();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(BodyBytes(saved[0]), BodyBytes(profile));
        EXPECT_EQ(CountLines(log, kNeverWrites), 0);
        world->skipScore = 1;
        KVRGameWorld::Game_ReturnToMenu();
    }
}

TEST_F(ProfileBoundsGame, ASavedQuestClockTheGameCannotHaveWrittenStartsAtZeroAndCostsNoPenguin)
{
    const ClockCase cases[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"infinite", std::numeric_limits<float>::infinity()},
        {"1e30", 1e30f},
    };
    int warnings = 0;
    for (const ClockCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        world->profiles.clear();
        world->currentProfile = -1;
        KVRProfile player = Player(KVR_MODE_QUEST);
        player.questSave.playTime = c.playTime;
        WriteProfiles(player);
        ASSERT_EQ(world->Profiles_Load("profiles.dat"), 1);
        EXPECT_EQ(CountLines(log, kNeverWrites), ++warnings) << "logged once";
        EXPECT_TRUE(log.Contains("(questSave.playTime)"));
        KVRProfile& profile = world->profiles[0];
        EXPECT_EQ(profile.questSave.playTime, 0.0f);

        Continue(KVR_MODE_QUEST);
        for (int i = 0; i < 40; ++i)
            Frame(50);
        EXPECT_EQ(world->penguins.size(), 3u) << "no penguin lost";
        EXPECT_EQ(profile.questPenguins, 3);
        EXPECT_EQ(world->field->timeOut, 0);
        EXPECT_EQ(world->field->gameOver, 0);
        EXPECT_NEAR(world->questPlayTime, 2.0f, 0.01f) << "the clock runs from a new game's start";
        auto* timer = dynamic_cast<KVRDlgTimer*>(gui.GetWindow("DLG_GAMEMENU_TIMER"));
        ASSERT_NE(timer, nullptr);
        EXPECT_NEAR(timer->timeElapsed, 2.0f, 0.01f);

        world->Game_SaveToProfile();
        ASSERT_EQ(world->Profiles_Save("profiles.dat"), 1);
        const std::vector<KVRProfile> saved = ReadSaved();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(BodyBytes(saved[0]), BodyBytes(profile));
        EXPECT_NEAR(saved[0].questSave.playTime, 2.0f, 0.01f);
        EXPECT_EQ(CountLines(log, kNeverWrites), warnings) << "the game's own save reads back without a word";
        world->skipScore = 1;
        KVRGameWorld::Game_ReturnToMenu();
    }
}

// A level won in its last seconds and left while it slides out has its clock
// past the limit: it is saved as the next level would start it, at 0.
TEST_F(ProfileBoundsGame, AClockPastItsLimitIsSavedAsAFreshOne)
{
    WriteProfiles(Player(KVR_MODE_QUEST));
    ASSERT_EQ(world->Profiles_Load("profiles.dat"), 1);
    Continue(KVR_MODE_QUEST);
    const float limit = KVRGameWorld::QuestTimeLimit(kSavedLevel);
    world->questPlayTime = limit + 1.0f;
    world->Game_SaveToProfile();
    EXPECT_EQ(world->profiles[0].questSave.playTime, 0.0f);
    world->questPlayTime = limit - 1.0f;
    world->Game_SaveToProfile();
    EXPECT_EQ(world->profiles[0].questSave.playTime, limit - 1.0f);
}
