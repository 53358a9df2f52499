/*
 * Follows a won bonus from StartBonusFly to its arrival one second later, when the profile's count
 * for that kind goes up by one. The board keeps the flight's kind, time, start and target in
 * screen pixels, while the flying button is a child of the game menu and is placed relative to it.
 * A trail effect is tied to the button and outlives the flight until its last particles are gone.
 * The later tests reach the same flight through the fifth step of a combo and check what may
 * start, disturb or cancel it.
 */
#include "tests/game/board/BonusSceneTestKit.h"

#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleSystem.h"
#include "tests/fakes/FixedRandom.h"

#include <array>

namespace
{
// A won bonus flying from its point on the board to its button in the game
// menu, with the trail the flying button starts and ends.
class KVRFieldFlight : public BonusSceneTest
{
protected:
    // Every kind starts at 1, so a delivered bonus shows as a single 2 in Counts(). The effect
    // files must exist before a flight starts, or there is no trail to check.
    KVRFieldFlight()
    {
        WriteAllEffects();
        for (int& count : Profile().bonusCounts)
            count = 1;
    }

    // Adds the menu's position to the button's own, so the result compares directly with the
    // board's start and target points.
    GVPoint FlyScreenPos() const { return fly->GetScreenPos(nullptr); }
    std::array<int, 5> Counts() { return std::to_array(Profile().bonusCounts); }
};

TEST_F(KVRFieldFlight, StartsAtItsPointWithTheButtonInsideTheGameMenu)
{
    ASSERT_NE(fly, nullptr);
    SetBoard({"0"});
    board->StartBonusFly(3, 203, 301);
    EXPECT_EQ(board->flyActive, 1);
    EXPECT_EQ(board->flyKind, 3);
    // The fourth button's left edge and half its height of 81, truncated.
    EXPECT_EQ(board->flyTargetX, 600 + 160);
    EXPECT_EQ(board->flyTargetY, 120 + 300 + 40);
    // GetPos is relative to the menu at (600, 120), so the screen point (203, 301) becomes (-397,
    // 181).
    const GVPoint local = fly->GetPos(nullptr);
    EXPECT_EQ(local.x, 203 - 600);
    EXPECT_EQ(local.y, 301 - 120);
    EXPECT_TRUE(fly->IsVisible());
    EXPECT_EQ(fly->GetEffect(), 1);
    EXPECT_EQ(fly->GetBonus(), 3);
    ASSERT_NE(board->bonusButtonEffect, nullptr);
    EXPECT_TRUE(particles.Systems().empty());
}

TEST_F(KVRFieldFlight, FollowsATruncatedStraightPath)
{
    // From up right of the first button, so both steps are negative and
    // truncation toward zero differs from rounding down.
    SetBoard({"0"});
    board->StartBonusFly(0, 901, 701);
    const int dx = 610 - 901;
    const int dy = 460 - 701;
    ASSERT_EQ(board->flyTargetX - board->flyStartX, dx);
    ASSERT_EQ(board->flyTargetY - board->flyStartY, dy);
    // With dx = -291 and dy = -241 a quarter of the way is -72.75 and -60.25, cut to -72 and -60.
    // The offset is cut before it is added to the start: 901 - 72 is 829, while cutting 901 -
    // 72.75 = 828.25 would give 828.
    const struct
    {
        float time;
        int x, y;
    } steps[] = {
        {0.25f, 901 - 72, 701 - 60},
        {0.5f, 901 - 145, 701 - 120},
        {0.75f, 901 - 218, 701 - 180},
    };
    // Each pass runs one more 250 ms frame of the same flight, so the rows must stay in order of
    // time.
    for (const auto& step : steps)
    {
        Frame(250);
        EXPECT_FLOAT_EQ(board->flyTime, step.time);
        EXPECT_EQ(FlyScreenPos().x, step.x) << step.time;
        EXPECT_EQ(FlyScreenPos().y, step.y) << step.time;
        EXPECT_TRUE(fly->IsVisible()) << step.time;
    }
}

TEST_F(KVRFieldFlight, ArrivesAfterOneSecondAndTheTrailEnds)
{
    SetBoard({"0"});
    board->StartBonusFly(2, 203, 301);
    // Three frames of 250 ms make 0.75 s: still flying, and nothing is counted before the arrival.
    Frames(3, 250);
    EXPECT_EQ(board->flyActive, 1);
    EXPECT_EQ(Counts(), (std::array<int, 5>{1, 1, 1, 1, 1}));
    ASSERT_NE(board->bonusButtonEffect, nullptr);
    EXPECT_FALSE(FirstEmitter(board->bonusButtonEffect).GetParticles().empty());
    // A negative lifetime keeps the trail emitting for as long as the flight takes; the arrival
    // sets it to 0, which stops the emission but leaves the effect in place.
    EXPECT_LT(board->bonusButtonEffect->GetLifetime(), 0.0f);

    Frame(250);
    EXPECT_EQ(board->flyActive, 0);
    EXPECT_EQ(Counts(), (std::array<int, 5>{1, 1, 2, 1, 1}));
    EXPECT_FALSE(fly->IsVisible());
    ASSERT_NE(board->bonusButtonEffect, nullptr);
    EXPECT_EQ(board->bonusButtonEffect->GetLifetime(), 0.0f);

    // The trail's last particles live half a second after it stops emitting.
    Frames(40, 16);
    EXPECT_EQ(board->bonusButtonEffect, nullptr);
    // Further frames must not count the same arrival a second time.
    Frames(100, 16);
    EXPECT_EQ(Counts(), (std::array<int, 5>{1, 1, 2, 1, 1}));
}

TEST_F(KVRFieldFlight, TheTrailStartsOnTheMiddleHalfOfTheButton)
{
    SetBoard({"0"});
    board->StartBonusFly(1, 203, 301);
    ASSERT_NE(board->bonusButtonEffect, nullptr);
    // Places the start area straight away, without a frame that would also move the button.
    board->UpdateBonusButtonEffect();
    GVVector2 low{};
    GVVector2 high{};
    FirstEmitter(board->bonusButtonEffect).GetStartMin(&low);
    FirstEmitter(board->bonusButtonEffect).GetStartMax(&high);
    // 12 and 36 are a quarter and three quarters of 48 pixels, so the area runs from (215, 313) to
    // (239, 337) before the division by the screen size.
    EXPECT_NEAR(low.x, (203 + 12) / 1024.0f, 1e-6f);
    EXPECT_NEAR(low.y, (301 + 12) / 768.0f, 1e-6f);
    EXPECT_NEAR(high.x, (203 + 36) / 1024.0f, 1e-6f);
    EXPECT_NEAR(high.y, (301 + 36) / 768.0f, 1e-6f);

    // It follows the button.
    fly->SetPos(0, 0);
    // At (0, 0) in the menu the button is at (600, 120) on the screen, so the area's low corner
    // moves to (612, 132).
    board->UpdateBonusButtonEffect();
    FirstEmitter(board->bonusButtonEffect).GetStartMin(&low);
    EXPECT_NEAR(low.x, (600 + 12) / 1024.0f, 1e-6f);
    EXPECT_NEAR(low.y, (120 + 12) / 768.0f, 1e-6f);
}

TEST_F(KVRFieldFlight, OnlyRulesWithBonusesLetABonusFly)
{
    const struct
    {
        int mode, editor;
        bool flies;
    } cases[] = {{KVR_MODE_LOGIC, 0, false},
                 {KVR_MODE_QUEST, 0, true},
                 {KVR_MODE_RELAX, 0, true},
                 {KVR_MODE_QUEST, 1, false},
                 {KVR_MODE_RELAX, 1, false}};
    SetBoard({"0"});
    for (const auto& c : cases)
    {
        SetMode(c.mode, c.editor);
        // Undo what the case before left behind, since a flight or trail still there would pass
        // for one started by this case.
        board->flyActive = 0;
        board->DeleteBonusButtonEffect();
        fly->SetEffect(0);
        fly->Hide();
        board->StartBonusFly(4, 203, 301);
        EXPECT_EQ(board->flyActive != 0, c.flies) << c.mode << " " << c.editor;
        EXPECT_EQ(fly->IsVisible() != 0, c.flies) << c.mode << " " << c.editor;
        EXPECT_EQ(board->bonusButtonEffect != nullptr, c.flies) << c.mode << " " << c.editor;
    }
}

TEST_F(KVRFieldFlight, TheFifthBurstStepSendsARandomKindFromTheLastBurstCrystal)
{
    // 0.8 picks the third kind; the row bursts from left to right.
    const struct
    {
        // The step adds one before the test for five, so 4 becomes 5 and flies, while 3 becomes 4
        // and 5 becomes 6 without a flight.
        int comboBefore;
        bool flies;
    } cases[] = {{3, false}, {4, true}, {5, false}};
    for (const auto& c : cases)
    {
        FixedRandom random({0.8f});
        SetBoard({"000"});
        // The middle case leaves a flight running, which would otherwise be taken for one won in
        // the last case.
        board->flyActive = 0;
        board->combo = c.comboBefore;
        Frame(16);
        ASSERT_EQ(Item(0, 0)->state, 3) << c.comboBefore;
        EXPECT_EQ(board->combo, c.comboBefore + 1);
        EXPECT_EQ(board->flyActive != 0, c.flies) << c.comboBefore;
        if (!c.flies)
            continue;
        EXPECT_EQ(board->flyKind, 2);
        EXPECT_EQ(fly->GetBonus(), 2);
        EXPECT_EQ(board->flyStartX, Item(2, 0)->targetX);
        EXPECT_EQ(board->flyStartY, Item(2, 0)->targetY);
        EXPECT_TRUE(fly->IsVisible());
    }
}

TEST_F(KVRFieldFlight, AFifthStepDuringAFlightWinsNothing)
{
    FixedRandom random({0.8f});
    SetBoard({"000"});
    board->StartBonusFly(1, 203, 301);
    board->combo = 4;
    Frame(16);
    EXPECT_EQ(board->combo, 5);
    EXPECT_EQ(board->flyKind, 1);
    EXPECT_EQ(fly->GetBonus(), 1);
    // 200 frames of 16 ms are 3.2 s, enough for the first flight and for a second one, had the
    // fifth step queued it; only kind 1 gains a bonus.
    Frames(200, 16);
    EXPECT_EQ(board->flyActive, 0);
    EXPECT_EQ(Counts(), (std::array<int, 5>{1, 2, 1, 1, 1}));
}

TEST_F(KVRFieldFlight, BurstsDuringTheFlightDoNotBendItsPath)
{
    SetBoard({"000"});
    board->StartBonusFly(0, 901, 701);
    Frame(250);
    // The row has burst in this frame, yet the offsets are those of a quarter of the path from
    // (901, 701), so a burst must not write to the flight's start point.
    ASSERT_EQ(Item(0, 0)->state, 3);
    EXPECT_EQ(FlyScreenPos().x, 901 - 72);
    EXPECT_EQ(FlyScreenPos().y, 701 - 60);
}

TEST_F(KVRFieldFlight, ANewGameDropsTheFlightAndTheEffects)
{
    SetBoard({"012", "120", "201"});
    gui.SetMousePos(CenterX(1), CenterY(1));
    ASSERT_EQ(KVRField::ApplyBonus(0, CenterX(1), CenterY(1)), 1);
    ASSERT_EQ(KVRField::ApplyBonus(2, CenterX(1), CenterY(1)), 1);
    board->StartBonusFly(3, 203, 301);
    ASSERT_EQ(board->effects.size(), 2u);
    ASSERT_NE(board->bonusButtonEffect, nullptr);

    ASSERT_EQ(board->StartGame(0, board->rules), 1);
    EXPECT_EQ(board->flyActive, 0);
    EXPECT_TRUE(board->effects.empty());
    EXPECT_FALSE(fly->IsVisible());
    // 2.4 s is well past the one-second flight, so unchanged counts show that it was dropped and
    // not merely hidden. The trail is checked after these frames because it may need time to fade.
    Frames(150, 16);
    EXPECT_EQ(Counts(), (std::array<int, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(board->bonusButtonEffect, nullptr);
}
}
