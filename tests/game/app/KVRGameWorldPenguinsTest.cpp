// The penguins (Quest lives): creation, the fly-away rule, the flight off the
// screen, the idle and dance animations and their drawing; and the frozen
// creature with its cube at the banner.
#include "game/app/KVRGameWorld.h"

#include "engine/image/GVImage.h"
#include "tests/fakes/FixedRandom.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Penguins stand in world->penguins and, once lost, travel in world->flyingSprites until they are
// far below the screen. The tests fix the random draw, create the penguins, then advance a fake
// clock through Step and compare positions, frames and timers, or the draw calls recorded by the
// fake render system. The random source must be fixed before the call that draws from it, as
// Penguin_Create already draws the idle pauses. Personages builds on the same fixture to check the
// creature and its cube, which are placed from the banner's position.
struct Placed
{
    std::string key;
    int x, y, width, height;
    bool operator==(const Placed&) const = default;
};

class Penguins : public KVRWorldTest
{
protected:
    // Step updates this timer, so it has to be running before the first step.
    Penguins() { world->frameTimer.Start(); }

    // One frame of the penguins' logic after ms of play.
    void Step(uint32_t ms)
    {
        // The order matters: the clock moves first, the frame timer then measures the step, and
        // only then can the penguins' logic see the time that passed.
        clock.AdvanceMs(ms);
        world->frameTimer.Update();
        world->Penguins_Update();
    }

    std::vector<Placed> Standing() const
    {
        std::vector<Placed> placed;
        for (const KVRPenguin& p : world->penguins)
            placed.push_back({p.textureKey, p.x, p.y, p.width, p.height});
        return placed;
    }

    // A texture of the size in the cache under the key.
    RecordingRenderTexture* AddTexture(int kept, const std::string& key, int width, int height)
    {
        // The image only lends its size to the texture. The cache number matters too: the tests
        // put penguin pictures in cache 1 and the creature's and cube's in cache 0.
        GVImage image;
        image.Allocate(GV_IMAGE_FORMAT_RGB, width, height);
        auto* texture = new RecordingRenderTexture(&render);
        texture->Create(&image, nullptr);
        world->Cache(kept)[key] = texture;
        return texture;
    }
};

// The order is that of world->penguins, with the big one first. Penguins leave from the end, so a
// prefix of this list is what must remain after a loss.
const std::vector<Placed> kThree = {{"KVR_PENGUIN1_TEX", 810, 585, 177, 177},
                                    {"KVR_PENGUIN2_TEX", 775, 585, 135, 135},
                                    {"KVR_PENGUIN3_TEX", 885, 585, 135, 135}};

TEST_F(Penguins, CreateMakesAtMostThreeAndZeroKeepsThoseThere)
{
    FixedRandom random({0.5f});
    world->Penguin_Create(5);
    EXPECT_EQ(Standing(), kThree);
    // First idle pauses: 10 s plus half of 3, 5 and 7.
    EXPECT_FLOAT_EQ(world->penguins[0].idleTimer, 11.5f);
    EXPECT_FLOAT_EQ(world->penguins[1].idleTimer, 12.5f);
    EXPECT_FLOAT_EQ(world->penguins[2].idleTimer, 13.5f);

    world->Penguin_Create(0);
    EXPECT_EQ(Standing(), kThree);

    // One penguin is put in flight first, so that the next Create has something to clear: it must
    // leave two standing and none flying.
    ASSERT_EQ(world->Penguin_FlyAway(), 1);
    world->Penguin_Create(2);
    EXPECT_EQ(Standing(), std::vector<Placed>(kThree.begin(), kThree.begin() + 2));
    EXPECT_TRUE(world->flyingSprites.empty());
}

TEST_F(Penguins, TheyStandAtTheirPlacesScaledToTheWindow)
{
    SetWindow(800, 600);
    world->Penguin_Create(3);
    // The same places times 800 / 1024 = 0.78125 with fractions cut: 810 becomes 632.8 and then
    // 632, 177 becomes 138.3 and then 138.
    const std::vector<Placed> expected = {{"KVR_PENGUIN1_TEX", 632, 457, 138, 138},
                                          {"KVR_PENGUIN2_TEX", 605, 457, 105, 105},
                                          {"KVR_PENGUIN3_TEX", 691, 457, 105, 105}};
    EXPECT_EQ(Standing(), expected);
}

TEST_F(Penguins, TheLastFliesAwayFirstAndTheBigOneNeverLeaves)
{
    FixedRandom random({0.5f});
    world->Penguin_Create(3);
    EXPECT_EQ(world->Penguin_FlyAway(), 1);
    EXPECT_EQ(Standing(), std::vector<Placed>(kThree.begin(), kThree.begin() + 2));
    EXPECT_EQ(world->Penguin_FlyAway(), 1);
    EXPECT_EQ(Standing(), std::vector<Placed>(kThree.begin(), kThree.begin() + 1));
    // A return of 0 means no penguin could leave. The big one stays in the list and no third
    // sprite is added.
    EXPECT_EQ(world->Penguin_FlyAway(), 0);
    EXPECT_EQ(Standing(), std::vector<Placed>(kThree.begin(), kThree.begin() + 1));

    ASSERT_EQ(world->flyingSprites.size(), 2u);
    const KVRFlyingSprite& first = world->flyingSprites[0];
    EXPECT_EQ(first.textureKey, "KVR_PENGUIN3_TEX");
    EXPECT_FLOAT_EQ(first.x, 885.0f);
    EXPECT_FLOAT_EQ(first.y, 585.0f);
    EXPECT_EQ(first.width, 135);
    // Up and to the left, pulled down.
    EXPECT_FLOAT_EQ(first.velocityX, -175.0f);
    // Positive y points up here. With this speed and pull the rise peaks 45 * 45 / (2 * 225) = 4.5
    // above the start before the fall begins.
    EXPECT_FLOAT_EQ(first.velocityY, 45.0f);
    EXPECT_FLOAT_EQ(first.accelerationX, 0.0f);
    EXPECT_FLOAT_EQ(first.accelerationY, -225.0f);
    EXPECT_EQ(world->flyingSprites[1].textureKey, "KVR_PENGUIN2_TEX");
}

TEST_F(Penguins, WithOneLeftTheFirstLossEndsTheGame)
{
    world->Penguin_Create(1);
    EXPECT_EQ(world->Penguin_FlyAway(), 0);
    EXPECT_EQ(world->penguins.size(), 1u);
    // An empty list gives the same answer as a single penguin, so the caller gets 0 in both cases.
    world->penguins.clear();
    EXPECT_EQ(world->Penguin_FlyAway(), 0);
}

TEST_F(Penguins, AFlyingPenguinRisesFallsAndGoesOnlyBelowTwoHundredUnderTheScreen)
{
    FixedRandom random({0.5f});
    world->Penguin_Create(2);
    ASSERT_EQ(world->Penguin_FlyAway(), 1);
    float highest = 585.0f;
    float lastY = 585.0f;
    int frames = 0;
    // The frame cap turns a sprite that never leaves into a failed assertion instead of an endless
    // loop.
    while (!world->flyingSprites.empty() && frames < 2000)
    {
        // The height is read before the step, because the step may remove the sprite. After the
        // loop lastY therefore holds the position the removing frame started from.
        lastY = world->flyingSprites[0].y;
        highest = std::max(highest, lastY);
        Step(20);
        ++frames;
    }
    ASSERT_TRUE(world->flyingSprites.empty()) << "still flying after " << frames << " frames";
    EXPECT_GT(highest, 585.0f);
    // It was removed in the first frame that found it below -200.
    EXPECT_LT(lastY, -200.0f);
    EXPECT_EQ(world->penguins.size(), 1u);
}

TEST_F(Penguins, AfterAWinEachDancesWithinTwoSecondsThenIdlesSevenToTwelve)
{
    FixedRandom random({0.5f});
    world->Penguin_Create(3);
    world->Penguins_PlayLevelComplete();
    for (const KVRPenguin& p : world->penguins)
    {
        // Animation 3 is the dance. The negative frame clock is its delay: the draw of 0.5 takes
        // half of the two seconds, so the clock starts at -1 and has to climb to zero first.
        EXPECT_EQ(p.animation, 3);
        EXPECT_FLOAT_EQ(p.frameClock, -1.0f);
    }
    std::vector<int> frames = {world->penguins[0].frame};
    int ms = 0;
    while (world->penguins[0].animation == 3 && ms < 10000)
    {
        Step(10);
        ms += 10;
        // Only changes are recorded, so the list shows the order of frames without how long each
        // was held.
        if (world->penguins[0].frame != frames.back())
            frames.push_back(world->penguins[0].frame);
        if (ms == 990)
        {
            EXPECT_EQ(world->penguins[0].frame, 0) << "the dance starts after its delay";
        }
    }
    // Frame 0, then the run 1 2 9 3 9 2 three times, then 1 and 0, which makes 21 entries and
    // matches the 21 steps in the time check.
    const std::vector<int> dance = {0, 1, 2, 9, 3, 9, 2, 1, 2, 9, 3, 9, 2, 1, 2, 9, 3, 9, 2, 1, 0};
    EXPECT_EQ(frames, dance);
    // One second of delay and 21 steps of 0.12 s.
    EXPECT_NEAR(ms, 1000 + 21 * 120, 20);
    const KVRPenguin& done = world->penguins[0];
    EXPECT_EQ(done.animation, 0);
    EXPECT_EQ(done.frame, 0);
    // The pause after an animation is 7 s plus the draw times 5, so 7 + 0.5 * 5 = 9.5. It differs
    // from the first pause, which starts at 10 s.
    EXPECT_FLOAT_EQ(done.idleTimer, 9.5f);
}

TEST_F(Penguins, AnIdlePenguinBlinksOrFidgetsWhenItsPauseRunsOut)
{
    struct Case
    {
        float draw;
        int animation;
        std::vector<int> frames;
    };
    // The draw picks the animation: 0.5 gives the blink through frame 4, while 0.0 and 0.75 give
    // the longer fidget. Both begin and end on frame 0.
    const Case cases[] = {
        {0.5f, 1, {0, 4, 0}},
        {0.0f, 2, {0, 5, 8, 6, 7, 6, 8, 6, 7, 6, 8, 5, 0}},
        {0.75f, 2, {0, 5, 8, 6, 7, 6, 8, 6, 7, 6, 8, 5, 0}},
    };
    for (const Case& c : cases)
    {
        FixedRandom random({c.draw});
        world->Penguin_Create(1);
        // This replaces the pause of ten seconds or more that Create drew. After 10 ms 0.04 s are
        // left and the penguin still idles; the next 50 ms use them up.
        world->penguins[0].idleTimer = 0.05f;
        Step(10);
        EXPECT_EQ(world->penguins[0].animation, 0) << c.draw;
        Step(50);
        ASSERT_EQ(world->penguins[0].animation, c.animation) << c.draw;
        std::vector<int> frames = {world->penguins[0].frame};
        // 400 steps of 10 ms allow 4 s for the animation to end. The check after the loop catches
        // one that did not.
        for (int i = 0; i < 400 && world->penguins[0].animation != 0; ++i)
        {
            Step(10);
            if (world->penguins[0].frame != frames.back())
                frames.push_back(world->penguins[0].frame);
        }
        EXPECT_EQ(frames, c.frames) << c.draw;
        EXPECT_EQ(world->penguins[0].animation, 0) << c.draw;
    }
}

TEST_F(Penguins, EachDrawsItsFrameCellAndAFlyingOneItsFirstCell)
{
    FixedRandom random({0.5f});
    RecordingRenderTexture* big = AddTexture(1, "KVR_PENGUIN1_TEX", 256, 256);
    RecordingRenderTexture* small = AddTexture(1, "KVR_PENGUIN3_TEX", 256, 256);
    world->Penguin_Create(3);
    world->penguins[0].frame = 9;
    world->Penguin_FlyAway();
    // The fractions show how the position becomes whole pixels: 100.7 becomes 100 and -20.5
    // becomes -20, cut toward zero. Adding the size of 135 gives the far corner at 235 and 115.
    world->flyingSprites[0].x = 100.7f;
    world->flyingSprites[0].y = -20.5f;
    render.ClearCalls();
    world->Penguins_Render();

    const auto draws = render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV);
    // Penguin 2 has no picture: nothing is drawn for it.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].Texture, big);
    EXPECT_EQ(draws[0].Ints, (std::vector<int>{810, 585, 987, 762}));
    // Cell 9: column 1, the third row from the top.
    EXPECT_EQ(draws[0].Floats, (std::vector<float>{0.25f, 0.25f, 0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(draws[0].CurrentColor, GVColor(255, 255, 255, 255));
    EXPECT_EQ(draws[1].Texture, small);
    EXPECT_EQ(draws[1].Ints, (std::vector<int>{100, -20, 235, 115}));
    EXPECT_EQ(draws[1].Floats, (std::vector<float>{0.0f, 0.75f, 0.25f, 1.0f, 0.0f}));
}

class Personages : public Penguins
{
protected:
    Personages()
    {
        world->gameMode = KVR_MODE_QUEST;
        world->bannerX = 770;
        world->bannerY = 60;
    }

    // Earlier calls are cleared first, so the result holds this one render in drawing order. That
    // order is checked as well, since the cube must come after the creature to cover it.
    std::vector<std::pair<GVIRenderTexture*, std::vector<int>>> Drawn()
    {
        render.ClearCalls();
        world->Personages_Render();
        std::vector<std::pair<GVIRenderTexture*, std::vector<int>>> drawn;
        for (const auto& call : TexturedRects())
            drawn.emplace_back(call.Texture, call.Ints);
        return drawn;
    }
};

TEST_F(Personages, TheCreatureStandsInItsCubeUntilTheFifthStageIsWon)
{
    // The number in the creature's key follows questLocation and the one in the cube's key follows
    // questStage, so the two are chosen independently.
    RecordingRenderTexture* wide = AddTexture(0, "KVR_ICECUBEPERS3_TEX", 256, 256);
    RecordingRenderTexture* narrow = AddTexture(0, "KVR_ICECUBEPERS4_TEX", 128, 256);
    RecordingRenderTexture* cube2 = AddTexture(0, "KVR_ICECUBE2_TEX", 256, 256);
    RecordingRenderTexture* cube5 = AddTexture(0, "KVR_ICECUBE5_TEX", 256, 256);
    using Drawing = std::vector<std::pair<GVIRenderTexture*, std::vector<int>>>;
    // The corners come from the banner: 770 + 256 = 1026 and 60 + 256 = 316.
    const std::vector<int> square = {770, 60, 1026, 316};

    world->questLocation = 3;
    world->questStage = 2;
    EXPECT_EQ(Drawn(), (Drawing{{wide, square}, {cube2, square}}));
    // A narrow picture is drawn narrow, at its full height; the cube is whole.
    world->questLocation = 4;
    world->questStage = 5;
    // The narrow picture is centred in the same square: 770 + (256 - 128) / 2 = 834, and 834 + 128
    // = 962.
    EXPECT_EQ(Drawn(), (Drawing{{narrow, {834, 60, 962, 316}}, {cube5, square}}));
    world->questStage = 6;
    EXPECT_EQ(Drawn(), (Drawing{{narrow, {834, 60, 962, 316}}}));
    world->questLocation = 11;
    EXPECT_EQ(Drawn(), Drawing{});
    // Location 3 has a cached picture again, so the empty result that follows comes from the Relax
    // mode alone.
    world->questLocation = 3;
    world->gameMode = KVR_MODE_RELAX;
    EXPECT_EQ(Drawn(), Drawing{});
}
}
