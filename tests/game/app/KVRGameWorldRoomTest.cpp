// The achievements room: a visit from a game (entry, fly-in, landing with the
// three kinds of fly-in effect, leaving early), a visit from the main menu,
// the places with their tooltips, and the buttons during a fade.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVGUIFont.h"
#include "game/app/KVRGameWorldRoom.h"
#include "game/app/KVRGameWorldTrophies.h"
#include "game/board/KVRField.h"
#include "tests/game/app/KVRTrophyTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The buttons that a visit to the room must disable and later enable again. The menu's Help button
// is left out on purpose: it stays enabled throughout.
const char* const kMenuButtons[] = {"DLG_MAINMENU_BTN_START", "DLG_MAINMENU_BTN_ACHIEVEMENTS",
                                    "DLG_MAINMENU_BTN_SCORES", "DLG_MAINMENU_BTN_OPTIONS", "DLG_MAINMENU_BTN_QUIT"};
// The game's panels, which entering the room hides and leaving it shows again.
const char* const kPanels[] = {"DLG_GAMEMENU",      "DLG_GAMEMENU_RELAXRATING", "DLG_GAMEMENU_TIMER",
                               "DLG_GAMEMENULOGIC", "DLG_GAMEMENULOGIC2",       "DLG_GAMEMENULOGIC_SOLVED"};

// Differs from MarchFifth in day, month and year, so the date stored with a trophy tells whether
// it was recorded before or after the clock was moved.
GVSystemTime Later()
{
    GVSystemTime time = MarchFifth();
    time.Day = 9;
    time.Month = 11;
    time.Year = 2007;
    return time;
}

class Room : public KVRTrophyTest
{
protected:
    // EXPECT is used since gtest's ASSERT macros cannot be used in a constructor. The sample
    // loaded here is the one that entry with a new trophy must play.
    Room()
    {
        soundManager->Init();
        EXPECT_EQ(soundManager->LoadSample("room.ogg", "SND_TROPHYGET_ROOM"), 1);
        // The tests that watch the moment of an award rely on this date: a trophy recorded now is
        // dated 5.3.2006.
        clock.SetLocalTime(MarchFifth());
    }

    // A trophy won in a running Quest game, clicked into the room.
    void EnterFromAGame(int trophy)
    {
        // The running game and the game screen are set by hand, as this is the state that an award
        // and a later return to the game start from.
        world->gameRunning = 1;
        world->screenState = KVR_SCREEN_GAME;
        world->Trophy_GetStart(trophy);
        // A failure here leaves only this helper, so the room would not be entered and the checks
        // of the calling test would fail as well.
        ASSERT_EQ(world->trophyShowing, 1);
        world->trophyTimer = 1.5f;
        // Called directly, without the click and the fade that come before it in play.
        KVRGameWorld::Dialog_Achievements_Show();
    }

    // The main menu's window and buttons, as the menu has them.
    void MainMenu()
    {
        GVGUIWindow* menu = StandIn("DLG_MAINMENU");
        for (const char* id : kMenuButtons)
            gui.CreateWindow(1, id, id, 0, 0, 10, 10, menu, 0);
        // Made apart from the five buttons so that a test can see that it is not disabled with
        // them.
        gui.CreateWindow(1, "DLG_MAINMENU_BTN_HELP", "HELP", 0, 0, 10, 10, menu, 0);
        world->screenState = KVR_SCREEN_MAIN_MENU;
    }

    // True only if all five buttons are in the asked state. With some enabled and some not, it is
    // false for both true and false, so the two calls are not each other's opposite.
    bool MenuButtonsEnabled(bool enabled)
    {
        for (const char* id : kMenuButtons)
            if ((Window(id)->IsEnabled() != 0) != enabled)
                return false;
        return true;
    }

    // Frames of the room until the clock has moved by the time.
    void RunRoom(uint32_t ms, uint32_t step)
    {
        // Runs whole steps and so may overshoot: 1800 by 300 is 6 frames, but 1000 by 300 would be
        // 4 frames, or 1200 ms. The step must not be 0, or the loop would not end.
        for (uint32_t done = 0; done < ms; done += step)
            Tick(step);
    }

    // The texts drawn by one frame of the room with the pointer at (x, y).
    std::vector<RecordingRenderSystem::Text> DrawWithPointerAt(int x, int y)
    {
        // Draws without a tick, so no time passes in the room. The recorded calls are cleared
        // first, which leaves just this frame for the returned texts and for a PlaceDrawn that
        // follows.
        gui.SetMousePos(x, y);
        render.ClearCalls();
        world->Render_Achievements();
        return render.Texts();
    }

    // Where the trophy's picture was drawn in the last frame; empty when it was not.
    std::vector<int> PlaceDrawn(int trophy)
    {
        char key[32];
        // Trophy numbers are padded to two digits, so trophy 3 is looked up as KVR_TROPHY_TEX_03.
        std::snprintf(key, sizeof key, "KVR_TROPHY_TEX_%02d", trophy);
        const auto it = world->texturesDialog.find(key);
        // No texture and a texture that was not drawn give the same empty result; a test that has
        // to tell them apart checks HasTexture too.
        if (it == world->texturesDialog.end())
            return {};
        for (const auto& call : TexturedRects())
            if (call.Texture == it->second)
                return call.Ints;
        return {};
    }
};

struct FlyIn
{
    const char* name;
    // Lifetime of the fly-in effect's file; 0 for no file.
    float lifetime;
};
}

TEST_F(Room, EnteringFromAGameHidesTheGameAndStartsTheFlyIn)
{
    // The panels have to exist before the entry, since the test is about the entry hiding them.
    for (const char* id : kPanels)
        StandIn(id);
    EnterFromAGame(KVR_TROPHY_SAME_KIND_GROUPS);
    EXPECT_EQ(world->screenState, KVR_SCREEN_ACHIEVEMENTS);
    for (const char* id : kPanels)
        EXPECT_FALSE(Window(id)->IsVisible()) << id;
    // The backdrop window of the pop-up must not outlive the change to the room.
    EXPECT_EQ(Window("DLG_TROPHY_DUMMY"), nullptr);
    ASSERT_NE(world->roomEffect, nullptr);
    // The world holds the fly-in effect itself; it is not among the systems of the particle
    // manager.
    EXPECT_TRUE(particles.Systems().empty());
    EXPECT_EQ(world->roomTimer, 0.0f);
    EXPECT_EQ(sound->PlayedFiles(), (std::vector<std::string>{"room.ogg"}));
    GVGUIWindow* close = Window("DLG_ACHIEVEMENTS_BTN_CLOSE");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetCaption(), "RETURN TO GAME");
    EXPECT_EQ(close->GetPos(nullptr).x, 389);
    EXPECT_EQ(close->GetPos(nullptr).y, 10);
    for (int n = 0; n < KVR_TROPHY_COUNT; ++n)
    {
        char key[32];
        std::snprintf(key, sizeof key, "KVR_TROPHY_TEX_%02d", n);
        // Asserted first because the [] on the next line would otherwise add an empty entry for a
        // missing key.
        ASSERT_TRUE(HasTexture(key)) << key;
        // Looks at the picture itself, so a trophy's texture stored under another trophy's key is
        // found out.
        EXPECT_EQ(TrophyShownBy(world->texturesDialog[key]), n);
    }
    EXPECT_TRUE(HasTexture("KVRDLG_ACHIEVEMENTS_TEX"));
}

TEST_F(Room, TheTrophyLandsOnceAtTheEndOfTheSpiralWhateverItsEffect)
{
    // Three kinds of effect file, one expected course: the landing follows the room's own time,
    // not the end of the effect.
    const FlyIn cases[] = {{"an endless effect", -1.0f}, {"a finite effect", 10.0f}, {"no effect", 0.0f}};
    for (const FlyIn& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A clean profile for each round; otherwise the trophy earned in the round before would
        // already be there at entry.
        world->profiles.assign(1, KVRProfile{});
        // The file written by the previous round is still in the folder, so the last case has to
        // delete it to have none.
        if (c.lifetime != 0.0f)
            WriteEffect("PS_TROPHY_SHOW", c.lifetime);
        else
            std::filesystem::remove(log.Directory().Path() / "Data/ps/PS_TROPHY_SHOW");
        clock.SetLocalTime(MarchFifth());
        EnterFromAGame(KVR_TROPHY_FOUR_GROUPS);
        EXPECT_EQ(world->roomEffect != nullptr, c.lifetime != 0.0f);

        // Frames of 0.3 s never meet 2.0 exactly.
        RunRoom(1800, 300);
        // Six frames of 0.3 s make 1.8 s, just short of the landing.
        EXPECT_EQ(Player().trophies[KVR_TROPHY_FOUR_GROUPS].earned, 0);
        world->Render_Achievements();
        EXPECT_TRUE(PlaceDrawn(KVR_TROPHY_FOUR_GROUPS).empty()) << "the place stays empty during the fly-in";
        // This frame goes from 1.8 s to 2.1 s, past the landing time without touching it. A test
        // for equality in the room would miss the landing.
        Tick(300);
        EXPECT_EQ(Player().trophies[KVR_TROPHY_FOUR_GROUPS].earned, 1);
        EXPECT_EQ(Player().trophies[KVR_TROPHY_FOUR_GROUPS].earnedAt.Day, 5);
        ASSERT_NE(world->roomEffect2, nullptr);
        // At the landing the fly-in effect gets a lifetime of 0.1 s. That is what brings even the
        // endless one to an end. In the round without a file there is no effect to shorten.
        if (world->roomEffect)
        {
            EXPECT_FLOAT_EQ(world->roomEffect->GetLifetime(), 0.1f);
        }
        render.ClearCalls();
        world->Render_Achievements();
        EXPECT_EQ(PlaceDrawn(KVR_TROPHY_FOUR_GROUPS), (std::vector<int>{35, 217, 162, 344}));

        // Later frames land nothing again, and the effects run out.
        const GVParticleSystem* landing = world->roomEffect2;
        // With the clock moved, a second landing would overwrite the stored day 5 with 9, which
        // the check further down would notice.
        clock.SetLocalTime(Later());
        Tick(300);
        // The same pointer shows that the next frame did not start another landing effect.
        EXPECT_EQ(world->roomEffect2, landing);
        RunRoom(3000, 100);
        EXPECT_EQ(Player().trophies[KVR_TROPHY_FOUR_GROUPS].earnedAt.Day, 5);
        EXPECT_EQ(world->roomEffect, nullptr);
        EXPECT_EQ(world->roomEffect2, nullptr);
        // Closing the room gives the next round a full entry of its own.
        KVRGameWorld::Dialog_Achievements_Close();
    }
}

TEST_F(Room, LeavingBeforeTheLandingRecordsTheTrophyAndGivesTheGameBack)
{
    for (const char* id : kPanels)
        StandIn(id);
    EnterFromAGame(KVR_TROPHY_COMBO_7);
    // 1.2 s is well before the landing at 2.0 s, so the trophy is not recorded yet.
    RunRoom(1200, 100);
    ASSERT_EQ(Player().trophies[KVR_TROPHY_COMBO_7].earned, 0);
    // The date moves between entry and leaving: the trophy must carry the day on which it was
    // recorded, 9.11.2007, not the day it was won.
    clock.SetLocalTime(Later());
    // The click only disables the button and starts a fade. The room is still open until the
    // fade's callback runs, and the test calls that itself instead of running the fade.
    EXPECT_EQ(OnAchievementsClose(nullptr, 0, 0), 1);
    EXPECT_FALSE(Window("DLG_ACHIEVEMENTS_BTN_CLOSE")->IsEnabled());
    EXPECT_EQ(world->fadeCallback, &KVRGameWorld::Dialog_Achievements_Close);
    world->fadeCallback();

    EXPECT_EQ(world->screenState, KVR_SCREEN_GAME);
    EXPECT_EQ(Player().trophies[KVR_TROPHY_COMBO_7].earned, 1);
    EXPECT_EQ(Player().trophies[KVR_TROPHY_COMBO_7].earnedAt.Day, 9);
    EXPECT_EQ(Player().trophies[KVR_TROPHY_COMBO_7].earnedAt.Month, 11);
    EXPECT_EQ(Player().trophies[KVR_TROPHY_COMBO_7].earnedAt.Year, 2007);
    EXPECT_EQ(world->trophyShowing, 0);
    EXPECT_EQ(world->roomEffect, nullptr);
    EXPECT_EQ(world->roomEffect2, nullptr);
    EXPECT_EQ(Window("DLG_ACHIEVEMENTS_BTN_CLOSE"), nullptr);
    for (const char* id : kPanels)
        EXPECT_TRUE(Window(id)->IsVisible()) << id;
    // Every picture of the room and the pop-up goes with it.
    for (const auto& entry : world->texturesDialog)
        EXPECT_EQ(entry.first.rfind("KVR_TROPHY_TEX_", 0), std::string::npos) << entry.first;
    EXPECT_FALSE(HasTexture("KVRDLG_ACHIEVEMENTS_TEX"));
}

TEST_F(Room, AVisitFromTheMenuOnlyShowsTheTrophies)
{
    MainMenu();
    Player().trophies[KVR_TROPHY_MILLION_CRYSTALS].earned = 1;
    Player().trophies[KVR_TROPHY_MILLION_CRYSTALS].earnedAt = MarchFifth();
    // A marker value: still 7.0 after three seconds of frames, it shows that a visit without a new
    // trophy does not touch the fly-in's timer.
    world->roomTimer = 7.0f;
    EXPECT_EQ(OnMainMenuAchievements(nullptr, 0, 0), 1);
    EXPECT_TRUE(MenuButtonsEnabled(false));
    EXPECT_TRUE(Window("DLG_MAINMENU_BTN_HELP")->IsEnabled());
    ASSERT_EQ(world->fadeCallback, &KVRGameWorld::Dialog_Achievements_Show);
    world->fadeCallback();
    // The callback was called by hand, so the fade is also ended by hand; otherwise it would still
    // count as running when the close button is clicked below.
    world->fadeActive = 0;

    EXPECT_EQ(world->screenState, KVR_SCREEN_ACHIEVEMENTS);
    EXPECT_FALSE(Window("DLG_MAINMENU")->IsVisible());
    // The same button as after a game, but its caption names the place that this visit returns to.
    EXPECT_EQ(Window("DLG_ACHIEVEMENTS_BTN_CLOSE")->GetCaption(), "MAIN MENU");
    RunRoom(3000, 100);
    EXPECT_EQ(world->roomTimer, 7.0f);
    EXPECT_EQ(world->roomEffect, nullptr);
    EXPECT_EQ(world->roomEffect2, nullptr);
    EXPECT_TRUE(sound->Plays.empty());
    render.ClearCalls();
    world->Render_Achievements();
    EXPECT_EQ(PlaceDrawn(KVR_TROPHY_MILLION_CRYSTALS), (std::vector<int>{227, 581, 354, 708}));
    // A trophy that is not earned has its place left undrawn.
    EXPECT_TRUE(PlaceDrawn(KVR_TROPHY_SAME_KIND_GROUPS).empty());

    OnAchievementsClose(nullptr, 0, 0);
    // The callback is now the one set by the close button. It brings the menu back with its five
    // buttons enabled, undoing what the first click did.
    world->fadeCallback();
    EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
    EXPECT_TRUE(Window("DLG_MAINMENU")->IsVisible());
    EXPECT_TRUE(MenuButtonsEnabled(true));
}

TEST_F(Room, AClickDuringAFadeLeavesTheButtonsWorking)
{
    MainMenu();
    // Stands for any fade already under way; it is compared by address and not called.
    const KVRFadeCallback other = &KVRGameWorld::Game_ReturnToMenu;
    ASSERT_EQ(world->Fade_Start(other), 1);
    // This click cannot get a fade of its own, so its callback would not run. Had it disabled the
    // buttons all the same, nothing would enable them again.
    OnMainMenuAchievements(nullptr, 0, 0);
    EXPECT_TRUE(MenuButtonsEnabled(true));
    EXPECT_EQ(world->fadeCallback, other);

    // Ends the first fade by hand, so that the second one below can start with the room open.
    world->fadeActive = 0;
    KVRGameWorld::Dialog_Achievements_Show();
    // The same rule for the room's close button: with another fade running it must stay enabled,
    // or the player could not leave.
    ASSERT_EQ(world->Fade_Start(other), 1);
    OnAchievementsClose(nullptr, 0, 0);
    EXPECT_TRUE(Window("DLG_ACHIEVEMENTS_BTN_CLOSE")->IsEnabled());
    EXPECT_EQ(world->fadeCallback, other);
}

TEST_F(Room, WithoutItsPictureTheRoomStillTakesTheBackdropAwayAndShowsTheTrophies)
{
    // Only the mask is removed; without it the room's picture cannot be made, even with the colour
    // file in place.
    std::filesystem::remove(log.Directory().Path() / "Data/gui/dlg_achievements_alpha.png");
    Player().trophies[KVR_TROPHY_SAME_KIND_GROUPS].earned = 1;
    EnterFromAGame(KVR_TROPHY_THREE_GROUPS);
    EXPECT_EQ(world->screenState, KVR_SCREEN_ACHIEVEMENTS);
    EXPECT_FALSE(HasTexture("KVRDLG_ACHIEVEMENTS_TEX"));
    EXPECT_EQ(Window("DLG_TROPHY_DUMMY"), nullptr);
    // The trophy pictures are loaded even though the room's own picture failed.
    EXPECT_TRUE(HasTexture("KVR_TROPHY_TEX_15"));
    world->Render_Achievements();
    EXPECT_EQ(PlaceDrawn(KVR_TROPHY_SAME_KIND_GROUPS), (std::vector<int>{35, 580, 162, 707}));
}

TEST_F(Room, PointingAtAPlaceGrowsItAndShowsItsDateAndText)
{
    Player().trophies[KVR_TROPHY_SAME_KIND_GROUPS].earned = 1;
    Player().trophies[KVR_TROPHY_SAME_KIND_GROUPS].earnedAt = MarchFifth();
    KVRGameWorld::Dialog_Achievements_Show();
    GVGUIFont* font = fonts.GetFont("FONT_BASE_1");
    // A height other than the 32 in which the tooltip is drawn, so the two cannot be mistaken for
    // each other.
    font->SetHeight(20);

    // The place spans 35 to 162 across and 580 to 707 down, so x = 20 is just left of it and x =
    // 40 just inside, both at the same y.
    EXPECT_TRUE(DrawWithPointerAt(20, 600).empty());
    EXPECT_EQ(PlaceDrawn(KVR_TROPHY_SAME_KIND_GROUPS), (std::vector<int>{35, 580, 162, 707}));

    const auto texts = DrawWithPointerAt(40, 600);
    // Under the pointer the picture grows by 6 on each side: 35 - 6 = 29, 162 + 6 = 168, 580 - 6 =
    // 574 and 707 + 6 = 713.
    EXPECT_EQ(PlaceDrawn(KVR_TROPHY_SAME_KIND_GROUPS), (std::vector<int>{29, 574, 168, 713}));
    // Two lines, the date and the description, each drawn five times: four black copies for the
    // outline and the white text.
    ASSERT_EQ(texts.size(), 10u);
    // Text width depends on the font's height, so it is measured at 32, the height of the drawn
    // text.
    font->SetHeight(32);
    // The date is centred on the place: (35 + 162) / 2 = 98.5. The description below it is centred
    // on 512, the middle of a 1024 wide screen.
    const float dateX = 98.5f - static_cast<float>(font->GetTextWidth("5.3.2006")) * 0.5f;
    const float textX =
        512.0f - static_cast<float>(font->GetTextWidth(g_TrophyTexts[KVR_TROPHY_SAME_KIND_GROUPS].c_str())) * 0.5f;
    font->SetHeight(20);
    // The outline's shifts in the order in which they are drawn; the order counts because each
    // recorded text is compared by its index.
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int line = 0; line < 2; ++line)
    {
        const float x = line == 0 ? dateX : textX;
        // The date is centred downwards as well: the middle of the place is (580 + 707) / 2 =
        // 643.5, less half the text height of 32 gives 627.5. The description has a fixed y of
        // 100.
        const float y = line == 0 ? 627.5f : 100.0f;
        const std::string want = line == 0 ? "5.3.2006" : "3 GROUPS OF THE SAME TYPE WERE EXPLODED AT ONCE.";
        for (int k = 0; k < 5; ++k)
        {
            // Texts 0 to 4 are the date and 5 to 9 the description; in each group the white text
            // is the fifth, so it lies over its outline.
            const auto& text = texts[static_cast<size_t>(5 * line + k)];
            EXPECT_EQ(text.String, want);
            EXPECT_EQ(text.Height, 32);
            EXPECT_EQ(text.Color, k < 4 ? GVColor(0, 0, 0, 255) : GVColor(255, 255, 255, 255));
            EXPECT_FLOAT_EQ(text.X, x + (k < 4 ? offsets[k][0] : 0.0f)) << line << " " << k;
            EXPECT_FLOAT_EQ(text.Y, y + (k < 4 ? offsets[k][1] : 0.0f)) << line << " " << k;
        }
    }
    EXPECT_EQ(font->GetHeight(), 20);
}

TEST_F(Room, EachPlaceShowsItsOwnTrophysText)
{
    struct Place
    {
        int trophy;
        int x, y;
        const char* text;
    };
    // A point inside each place, and the text it must show.
    const Place places[] = {
        {KVR_TROPHY_SAME_KIND_GROUPS, 99, 644, "3 GROUPS OF THE SAME TYPE WERE EXPLODED AT ONCE."},
        {KVR_TROPHY_THREE_LOCKS, 927, 282, "3 LOCKS WERE DESTROYED AT ONCE."},
        {KVR_TROPHY_THREE_GROUPS, 747, 644, "3 GROUPS WERE DESTROYED AT ONCE."},
        {KVR_TROPHY_FOUR_GROUPS, 99, 281, "4 GROUPS WERE DESTROYED AT ONCE."},
        {KVR_TROPHY_CLEAN_LEVELS, 99, 468, "YOU COMPLETED 3 LEVELS WITHOUT A WRONG MOVE."},
        {KVR_TROPHY_MILLION_CRYSTALS, 291, 645, "1 MILLION OF CRYSTALS WERE DESTROYED."},
        {KVR_TROPHY_ALL_CREATURES, 515, 600, "ALL CREATURES SAVED IN QUEST MODE."},
        {KVR_TROPHY_HALF_THE_GAME, 289, 281, "YOU HAVE COMPLETED HALF OF THE GAME."},
        {KVR_TROPHY_NO_HINTS, 927, 466, "NO HINTS WERE USED DURING THE GAME."},
        {KVR_TROPHY_COMBO_7, 929, 644, "7 GROUPS OF CRYSTALS WERE DESTROYED IN ONE MOVE."},
        {KVR_TROPHY_COMBO_8, 740, 467, "8 GROUPS OF CRYSTALS WERE DESTROYED IN ONE MOVE."},
        {KVR_TROPHY_LOGIC_COMPLETED, 515, 248, "LOGIC MODE COMPLETED."},
        {KVR_TROPHY_LOGIC_HALF, 740, 281, "YOU HAVE COMPLETED ALL OF THE TEN LEVELS IN LOGIC MODE."},
        {KVR_TROPHY_LOGIC_LEVEL_10, 287, 468, "YOU HAVE REACHED LEVEL 10 IN LOGIC MODE."},
        {KVR_TROPHY_10K_CRYSTALS, 99, 79, "10 000 CRYSTALS WERE DESTROYED."},
        {KVR_TROPHY_100K_CRYSTALS, 927, 82, "YOU HAVE DESTROYED 100 000 CRYSTALS."},
    };
    // The room is opened once for all places. What is earned is read from the profile at each
    // drawing, so changing the profile between frames is enough.
    KVRGameWorld::Dialog_Achievements_Show();
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.trophy);
        // A new profile for each place, so the trophy of the one before cannot be the one that
        // answers.
        world->profiles.assign(1, KVRProfile{});
        EXPECT_TRUE(DrawWithPointerAt(place.x, place.y).empty()) << "a place not earned shows nothing";
        Player().trophies[place.trophy].earned = 1;
        const auto texts = DrawWithPointerAt(place.x, place.y);
        ASSERT_EQ(texts.size(), 10u);
        // The last of the ten texts is the white copy of the description, as the date is drawn
        // first.
        EXPECT_EQ(texts.back().String, place.text);
    }
}

TEST_F(Room, AWorldMapOpenAtTheAwardIsClosedInTheRoomAndOpenAgainAfterIt)
{
    // The map is opened before the award, since the room has to find it open, close it and
    // remember that it did.
    world->Dialog_GameMap_Show();
    ASSERT_NE(Window("DLG_GAMEMAP"), nullptr);
    EnterFromAGame(KVR_TROPHY_ALL_CREATURES);
    EXPECT_EQ(Window("DLG_GAMEMAP"), nullptr);
    KVRGameWorld::Dialog_Achievements_Close();
    EXPECT_NE(Window("DLG_GAMEMAP"), nullptr);
    // Once only: a later visit finds no map and opens none.
    world->Dialog_GameMap_Close();
    Player().questSave.trophyAwarded = 0;
    EnterFromAGame(KVR_TROPHY_HALF_THE_GAME);
    KVRGameWorld::Dialog_Achievements_Close();
    // If the room still remembered the map from the first visit, it would open here although the
    // player had closed it.
    EXPECT_EQ(Window("DLG_GAMEMAP"), nullptr);
}
