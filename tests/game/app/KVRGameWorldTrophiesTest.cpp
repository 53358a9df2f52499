// The trophy award's gates, the pop-up's clock, sound and effect, its drawing
// at two window sizes, and the end of a presentation left with its game.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVPoint.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVGUIFont.h"
#include "game/board/KVRField.h"
#include "tests/game/app/KVRTrophyTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Offers two ways to move the pop-up: PopupFrame lets Trophy_Update advance the timer from the
// clock, while DrawPopup writes the timer itself, so a drawing can be checked at an exact moment.
class Trophies : public KVRTrophyTest
{
protected:
    // The first emitter's start rectangle of the pop-up's effect.
    std::vector<float> StartRect() const
    {
        // Needs a loaded effect with at least one emitter, since both the pointer and front() are
        // used unchecked.
        GVVector2 low, high;
        world->trophyEffect->Emitters().front()->GetStartMin(&low);
        world->trophyEffect->Emitters().front()->GetStartMax(&high);
        return {low.x, low.y, high.x, high.y};
    }

    // One frame of the game screen's calls: the clock, then the pop-up.
    void PopupFrame(uint32_t ms)
    {
        // The order matters: the frame timer reads the advanced clock, and Trophy_Update then
        // works from the frame time it measured. Without the timer's update the pop-up would not
        // see the new milliseconds.
        clock.AdvanceMs(ms);
        world->frameTimer.Update();
        world->Trophy_Update();
    }

    // Clears the recorder before drawing, so the texts returned and the draw calls a test reads
    // afterwards belong to this one drawing, until the next DrawPopup replaces them.
    std::vector<RecordingRenderSystem::Text> DrawPopup(float timer)
    {
        world->trophyTimer = timer;
        render.ClearCalls();
        world->TrophyPopup_Render();
        return render.Texts();
    }
};

// One attempt at an award: the state set up beforehand and whether the trophy must be given.
struct Gate
{
    const char* name;
    int index;
    int mode;
    float levelClock;
    int showing;
    int earned;
    // Written to both the Quest and the Relax save, whichever mode is played.
    int slotFlag;
    bool awarded;
};

// Quest and Relax need a level clock of at least 5.0 and a free slot in that mode's save; four
// trophies pass the clock gate early, at 4.9 in Quest. Logic has neither gate. In every mode a
// pending trophy, one already earned, or an index outside 0 to KVR_TROPHY_COUNT - 1 is refused. A
// refused row fails just one of these gates and passes the others, so a wrong result points at the
// gate concerned.
const Gate kGates[] = {
    {"a Quest trophy once the level clock is 5.0", KVR_TROPHY_SAME_KIND_GROUPS, KVR_MODE_QUEST, 5.0f, 0, 0, 0, true},
    {"a Quest trophy at a level clock of 4.9", KVR_TROPHY_SAME_KIND_GROUPS, KVR_MODE_QUEST, 4.9f, 0, 0, 0, false},
    {"the clean levels trophy at 4.9", KVR_TROPHY_CLEAN_LEVELS, KVR_MODE_QUEST, 4.9f, 0, 0, 0, true},
    {"the all creatures trophy at 4.9", KVR_TROPHY_ALL_CREATURES, KVR_MODE_QUEST, 4.9f, 0, 0, 0, true},
    {"the half game trophy at 4.9", KVR_TROPHY_HALF_THE_GAME, KVR_MODE_QUEST, 4.9f, 0, 0, 0, true},
    {"the no hints trophy at 4.9", KVR_TROPHY_NO_HINTS, KVR_MODE_QUEST, 4.9f, 0, 0, 0, true},
    {"another trophy at 4.9 in Relax", KVR_TROPHY_10K_CRYSTALS, KVR_MODE_RELAX, 4.9f, 0, 0, 0, false},
    {"a Relax trophy at 5.0", KVR_TROPHY_10K_CRYSTALS, KVR_MODE_RELAX, 5.0f, 0, 0, 0, true},
    {"a second trophy in one Quest level", KVR_TROPHY_THREE_GROUPS, KVR_MODE_QUEST, 9.0f, 0, 0, 1, false},
    {"a second trophy in one Relax level", KVR_TROPHY_THREE_GROUPS, KVR_MODE_RELAX, 9.0f, 0, 0, 1, false},
    {"a Logic trophy at a level clock of 0", KVR_TROPHY_LOGIC_LEVEL_10, KVR_MODE_LOGIC, 0.0f, 0, 0, 0, true},
    {"a Logic trophy while the Quest and Relax slots are spent", KVR_TROPHY_LOGIC_COMPLETED, KVR_MODE_LOGIC, 9.0f,
     0, 0, 1, true},
    {"a trophy while another is pending", KVR_TROPHY_FOUR_GROUPS, KVR_MODE_QUEST, 9.0f, 1, 0, 0, false},
    {"a trophy the player has", KVR_TROPHY_FOUR_GROUPS, KVR_MODE_QUEST, 9.0f, 0, 1, 0, false},
    {"index 16", KVR_TROPHY_COUNT, KVR_MODE_LOGIC, 9.0f, 0, 0, 0, false},
    {"index -1", -1, KVR_MODE_LOGIC, 9.0f, 0, 0, 0, false},
};
}

TEST_F(Trophies, TheAwardPassesOnlyItsGates)
{
    for (const Gate& gate : kGates)
    {
        SCOPED_TRACE(gate.name);
        // A new profile for each row, as an award in the row before spends a slot and its end
        // marks the trophy earned.
        world->profiles.assign(1, KVRProfile{});
        world->gameMode = gate.mode;
        world->field->levelTime = gate.levelClock;
        world->trophyShowing = gate.showing;
        // An index that no row uses and a timer other than the award's -0.5, so finding both
        // unchanged proves that a refusal wrote nothing.
        world->trophyIndex = KVR_TROPHY_COMBO_7;
        world->trophyTimer = 0.75f;
        // The rows with index -1 and 16 have earned at 0, which keeps this from writing outside
        // the trophies.
        if (gate.earned)
            Player().trophies[gate.index].earned = 1;
        Player().questSave.trophyAwarded = gate.slotFlag;
        Player().relaxSave.trophyAwarded = gate.slotFlag;

        world->Trophy_GetStart(gate.index);

        if (!gate.awarded)
        {
            EXPECT_EQ(world->trophyShowing, gate.showing);
            EXPECT_EQ(world->trophyIndex, KVR_TROPHY_COMBO_7);
            EXPECT_EQ(world->trophyTimer, 0.75f);
            EXPECT_EQ(Window("DLG_TROPHY_DUMMY"), nullptr);
            EXPECT_FALSE(HasTexture("KVR_TROPHY_TEX_SHOWGETTING"));
            // A refused try leaves the level's slot free.
            EXPECT_EQ(Player().questSave.trophyAwarded, gate.slotFlag);
            EXPECT_EQ(Player().relaxSave.trophyAwarded, gate.slotFlag);
            continue;
        }
        EXPECT_EQ(world->trophyShowing, 1);
        EXPECT_EQ(world->trophyIndex, gate.index);
        // Half a second below zero, so the pop-up waits that long before it is shown.
        EXPECT_EQ(world->trophyTimer, -0.5f);
        // Only the slot of the mode being played is spent. Logic spends neither, so both keep the
        // value the row gave them.
        EXPECT_EQ(Player().questSave.trophyAwarded, gate.mode == KVR_MODE_QUEST ? 1 : gate.slotFlag);
        EXPECT_EQ(Player().relaxSave.trophyAwarded, gate.mode == KVR_MODE_RELAX ? 1 : gate.slotFlag);
        // The room records it, not the award.
        EXPECT_EQ(Player().trophies[gate.index].earned, 0);
        ASSERT_TRUE(HasTexture("KVR_TROPHY_TEX_SHOWGETTING"));
        EXPECT_EQ(TrophyShownBy(world->texturesDialog["KVR_TROPHY_TEX_SHOWGETTING"]), gate.index);
        EXPECT_TRUE(HasTexture("KVR_TROPHY_TEX_NEWTEXT"));
        GVGUIWindow* backdrop = Window("DLG_TROPHY_DUMMY");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->GetSize(nullptr).x, 1024);
        EXPECT_EQ(backdrop->GetSize(nullptr).y, 768);
        // Takes down the window and textures, which a refused row after this one expects to be
        // absent.
        world->Trophy_EndPresentation();
    }
}

TEST_F(Trophies, ARefusedAwardComesAgainWithItsEvent)
{
    world->Trophy_GetStart(KVR_TROPHY_THREE_GROUPS);
    // Refused because the first trophy is pending, and it is not queued: once that presentation
    // ends, the fourth-groups award needs a call of its own.
    world->Trophy_GetStart(KVR_TROPHY_FOUR_GROUPS);
    EXPECT_EQ(world->trophyIndex, KVR_TROPHY_THREE_GROUPS);
    world->Trophy_EndPresentation();
    // The level advance frees the slot.
    Player().questSave.trophyAwarded = 0;
    world->Trophy_GetStart(KVR_TROPHY_FOUR_GROUPS);
    EXPECT_EQ(world->trophyIndex, KVR_TROPHY_FOUR_GROUPS);
    EXPECT_EQ(world->trophyShowing, 1);
}

TEST_F(Trophies, ThePopUpIsShownFromTimerZeroAndItsSoundPlaysOnceThen)
{
    soundManager->Init();
    ASSERT_EQ(soundManager->LoadSample("trophy_game.ogg", "SND_TROPHYGET_GAME"), 1);
    world->Trophy_GetStart(KVR_TROPHY_SAME_KIND_GROUPS);
    world->trophyTimer = -0.01f;
    EXPECT_EQ(world->Trophy_IsShown(), 0);
    world->trophyTimer = 0.0f;
    EXPECT_EQ(world->Trophy_IsShown(), 1);

    world->trophyTimer = -0.5f;
    // Running totals rather than plays per frame, so a sound repeated on a later frame would raise
    // the 1.
    std::vector<size_t> plays;
    for (int frame = 0; frame < 6; ++frame)
    {
        PopupFrame(200);
        plays.push_back(sound->Plays.size());
    }
    // -0.3, -0.1, then 0.1: the third frame plays it, none after.
    EXPECT_EQ(plays, (std::vector<size_t>{0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(sound->PlayedFiles(), (std::vector<std::string>{"trophy_game.ogg"}));
    EXPECT_NEAR(world->trophyTimer, 0.7f, 1e-4f);
}

TEST_F(Trophies, ThePopUpsEffectIsTheWorldsAndSpraysAroundTheTrophy)
{
    struct Case
    {
        int width, height, index;
        std::vector<float> rect;
    };
    // The rectangles are shares of the window. In the first row x runs from 0.3125 * 1024 = 320 to
    // 0.6875 * 1024 = 704, which is 64 pixels beyond each side of the trophy's resting place, 384
    // to 640. The last two rows have the same shares at different window sizes.
    for (const Case& c : {Case{1024, 768, KVR_TROPHY_SAME_KIND_GROUPS, {0.3125f, 0.25f, 0.6875f, 0.74333f}},
                          Case{1024, 768, KVR_TROPHY_LOGIC_COMPLETED, {0.125f, 0.0f, 0.875f, 0.98667f}},
                          Case{800, 600, KVR_TROPHY_ALL_CREATURES, {0.125f, 0.0f, 0.875f, 0.986667f}}})
    {
        SCOPED_TRACE(c.index);
        // Set before the award, because Trophy_GetStart places the effect: the rectangle is read
        // below without a frame in between.
        SetWindow(c.width, c.height);
        world->profiles.assign(1, KVRProfile{});
        world->Trophy_GetStart(c.index);
        ASSERT_NE(world->trophyEffect, nullptr);
        // Out of the manager's list: only the pop-up runs and draws it.
        EXPECT_TRUE(particles.Systems().empty());
        const std::vector<float> rect = StartRect();
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(rect[k], c.rect[k], 1e-4f) << k;
        // A presentation left pending would make the next case's award be refused.
        world->Trophy_EndPresentation();
    }
}

TEST_F(Trophies, WithoutItsEffectThePopUpStillRuns)
{
    // With its file gone the effect cannot load. The award logs that and leaves the pointer null,
    // yet the presentation goes on, and drawing it must cope with the null and still show both
    // lines.
    std::filesystem::remove(log.Directory().Path() / "Data/ps/PS_TROPHY_GAME");
    world->Trophy_GetStart(KVR_TROPHY_MILLION_CRYSTALS);
    EXPECT_TRUE(log.Contains("Can't load particle system for Trophy_GetStart"));
    EXPECT_EQ(world->trophyEffect, nullptr);
    EXPECT_EQ(world->trophyShowing, 1);
    EXPECT_NE(Window("DLG_TROPHY_DUMMY"), nullptr);
    EXPECT_EQ(DrawPopup(0.5f).size(), 2u);
}

TEST_F(Trophies, ThePopUpAtRestAndMovingAtTwoWindowSizes)
{
    struct Case
    {
        int width, height;
        // At rest (timer 0): backdrop corners, trophy rectangle, the lines' y and heights.
        std::vector<int> backdrop, trophy;
        float congratulationsY, clickY;
        int congratulationsHeight, clickHeight;
        // A quarter second on: the trophy grown, the first line up, the second swayed.
        std::vector<int> grown;
        // Whole pixels that shrink with the window: a sway of 5 becomes 3 at 800 wide, and a bob
        // of 1 becomes 0.
        float bob, sway;
        // Two seconds on: turned by 30 degrees, each corner truncated.
        std::vector<int> turned;
    };
    // At 1024 the backdrop is 464 wide, 232 to each side of the centre (512, 384). At 800 it is
    // 464 * 0.78125 = 362.5, cut to 362, so 400 - 181 = 219 and 400 + 181 = 581. Turning the
    // corner offset (-232, -232) by 30 degrees gives about (-84.9, -316.9); cut towards zero to
    // (-84, -316) and added to the centre, that is the (428, 68) listed first.
    const Case cases[] = {
        {1024, 768,
         {280, 152, 744, 152, 744, 616, 280, 616},
         {384, 256, 640, 512},
         640.0f, 76.8f, 42, 32,
         {379, 251, 645, 517},
         1.0f, 5.0f,
         {428, 68, 828, 300, 596, 700, 196, 468}},
        {800, 600,
         {219, 119, 581, 119, 581, 481, 219, 481},
         {300, 200, 500, 400},
         500.0f, 60.0f, 32, 25,
         {297, 197, 503, 403},
         0.0f, 3.0f,
         {334, 53, 647, 234, 466, 547, 153, 366}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        SetWindow(c.width, c.height);
        world->profiles.assign(1, KVRProfile{});
        world->Trophy_GetStart(KVR_TROPHY_SAME_KIND_GROUPS);
        GVIRenderTexture* backdrop = world->texturesDialog["KVR_TROPHY_TEX_NEWTEXT"];
        GVIRenderTexture* trophy = world->texturesDialog["KVR_TROPHY_TEX_SHOWGETTING"];
        GVGUIFont* first = fonts.GetFont("FONT_BASE_1");
        GVGUIFont* second = fonts.GetFont("FONT_BASE_2");
        // Neither line is drawn 16 high in either window, so the heights checked below must come
        // from the pop-up's own scaling.
        first->SetHeight(16);
        second->SetHeight(16);

        const auto texts = DrawPopup(0.0f);
        const auto draws = render.DrawCalls();
        // Drawn from back to front: darkening, backdrop, trophy. More calls may follow, so only
        // these three are indexed.
        ASSERT_GE(draws.size(), 3u);
        // The game darkened over the whole window.
        EXPECT_EQ(draws[0].Slot, GV_RS_DRAW_RECT);
        EXPECT_EQ(draws[0].Ints, (std::vector<int>{0, 0, c.width, c.height, 1}));
        EXPECT_EQ(draws[0].CurrentColor, GVColor(0, 0, 0, 196));
        EXPECT_FALSE(draws[0].Texturing);
        EXPECT_EQ(draws[1].Slot, GV_RS_DRAW_TEXTURED_QUAD);
        EXPECT_EQ(draws[1].Texture, backdrop);
        EXPECT_EQ(draws[1].Ints, c.backdrop);
        EXPECT_EQ(draws[2].Slot, GV_RS_DRAW_TEXTURED_RECT);
        EXPECT_EQ(draws[2].Texture, trophy);
        EXPECT_EQ(draws[2].Ints, c.trophy);
        // The darkening left a translucent black as the current colour; the trophy needs full
        // white again or it would be tinted.
        EXPECT_EQ(draws[2].CurrentColor, GVColor(255, 255, 255, 255));

        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].String, "CONGRATULATIONS !");
        EXPECT_EQ(texts[0].Font, "FONT_BASE_2");
        EXPECT_EQ(texts[0].Height, c.congratulationsHeight);
        EXPECT_FLOAT_EQ(texts[0].Y, c.congratulationsY);
        EXPECT_EQ(texts[1].String, "CLICK TO CONTINUE");
        EXPECT_EQ(texts[1].Font, "FONT_BASE_1");
        EXPECT_EQ(texts[1].Height, c.clickHeight);
        EXPECT_FLOAT_EQ(texts[1].Y, c.clickY);
        for (const auto& text : texts)
            EXPECT_EQ(text.Color, GVColor(255, 255, 255, 255));
        // Both lines centred on the screen at their own height; the fonts
        // keep theirs.
        second->SetHeight(c.congratulationsHeight);
        // The width has to be measured at the drawn height, and both halves are integer divisions,
        // as an odd width would otherwise end half a pixel off.
        const float congratulationsX =
            static_cast<float>(c.width / 2 - second->GetTextWidth("CONGRATULATIONS !") / 2);
        first->SetHeight(c.clickHeight);
        const float clickX = static_cast<float>(c.width / 2 - first->GetTextWidth("CLICK TO CONTINUE") / 2);
        first->SetHeight(16);
        second->SetHeight(16);
        EXPECT_FLOAT_EQ(texts[0].X, congratulationsX);
        EXPECT_FLOAT_EQ(texts[1].X, clickX);
        EXPECT_EQ(first->GetHeight(), 16);
        EXPECT_EQ(second->GetHeight(), 16);

        const auto moving = DrawPopup(0.25f);
        EXPECT_EQ(render.DrawCalls()[2].Ints, c.grown);
        EXPECT_FLOAT_EQ(moving[0].Y, c.congratulationsY + c.bob);
        EXPECT_FLOAT_EQ(moving[1].X, clickX + c.sway);
        DrawPopup(2.0f);
        EXPECT_EQ(render.DrawCalls()[1].Ints, c.turned);
        world->Trophy_EndPresentation();
    }
}

TEST_F(Trophies, APendingPresentationEndsWhenItsGameIsLeft)
{
    world->gameMode = KVR_MODE_RELAX;
    world->gameRunning = 1;
    world->screenState = KVR_SCREEN_GAME;
    world->Trophy_GetStart(KVR_TROPHY_HALF_THE_GAME);
    world->trophyTimer = 0.4f;
    // A known date, so that the day, month and year stored with the trophy can be checked.
    clock.SetLocalTime(MarchFifth());
    // MAIN MENU's change, at full black.
    KVRGameWorld::Game_ReturnToMenu();

    EXPECT_EQ(world->trophyShowing, 0);
    EXPECT_EQ(world->Trophy_IsShown(), 0);
    EXPECT_EQ(Player().trophies[KVR_TROPHY_HALF_THE_GAME].earned, 1);
    EXPECT_EQ(Player().trophies[KVR_TROPHY_HALF_THE_GAME].earnedAt.Day, 5);
    EXPECT_EQ(Player().trophies[KVR_TROPHY_HALF_THE_GAME].earnedAt.Month, 3);
    EXPECT_EQ(Player().trophies[KVR_TROPHY_HALF_THE_GAME].earnedAt.Year, 2006);
    EXPECT_EQ(world->trophyEffect, nullptr);
    EXPECT_FALSE(HasTexture("KVR_TROPHY_TEX_SHOWGETTING"));
    EXPECT_FALSE(HasTexture("KVR_TROPHY_TEX_NEWTEXT"));
    EXPECT_EQ(Window("DLG_TROPHY_DUMMY"), nullptr);

    // Without a pending one it records nothing.
    world->trophyIndex = KVR_TROPHY_COMBO_7;
    // The index is valid but trophyShowing is 0 by now, and that flag decides whether a trophy
    // gets recorded.
    world->Trophy_EndPresentation();
    EXPECT_EQ(Player().trophies[KVR_TROPHY_COMBO_7].earned, 0);
    // The next game can award again.
    Player().relaxSave.trophyAwarded = 0;
    world->Trophy_GetStart(KVR_TROPHY_COMBO_7);
    EXPECT_EQ(world->trophyShowing, 1);
}
