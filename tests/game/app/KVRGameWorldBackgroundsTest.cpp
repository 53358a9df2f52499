// The game backgrounds and their transitions, and the menu backdrop, as the
// recording render system sees them drawn.
#include "game/app/KVRGameWorld.h"

#include "tests/fakes/FixedRandom.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Each picture one plain colour, so a texture tells which file it came from.
GVColor PictureColour(int i)
{
    // Picture 1 is (20, 185, 100) and picture 10 is (200, 50, 100). Neighbours lie 20 apart in red
    // and 15 in green, so the margin of less than 6 in PictureOf absorbs JPEG rounding without
    // mixing up two files.
    return GVColor(static_cast<uint8_t>(20 * i), static_cast<uint8_t>(200 - 15 * i), 100);
}

class Backgrounds : public KVRWorldTest
{
protected:
    Backgrounds()
    {
        // The names are added in order, so backgroundIndex 0 stands for back1.jpg and index 9 for
        // back10.jpg.
        files.SetSearchPath("Data", true);
        for (int i = 1; i <= 10; ++i)
        {
            const std::string name = "back" + std::to_string(i) + ".jpg";
            world->backgroundNames.push_back(name);
            WriteJpeg(name, 8, 8, PictureColour(i));
        }
        world->frameTimer.Start();
    }

    // The file (1..10) a texture was made from, by its colour; 0 for none.
    static int PictureOf(GVIRenderTexture* texture)
    {
        auto* recorded = dynamic_cast<RecordingRenderTexture*>(texture);
        if (!recorded)
            return 0;
        const GVColor c = recorded->PixelAt(4, 4);
        for (int i = 1; i <= 10; ++i)
        {
            const GVColor want = PictureColour(i);
            if (std::abs(c.R - want.R) < 6 && std::abs(c.G - want.G) < 6 && std::abs(c.B - want.B) < 6)
                return i;
        }
        // A texture that matches none of the ten colours gives -1, which keeps a wrong picture
        // apart from a missing one.
        return -1;
    }

    // One frame of the world's clock, the transition's update and a draw.
    void Step(uint32_t ms)
    {
        // The clock has to move before the timer reads it, and the timer before the transition
        // uses its delta. Clearing the calls just before the draw leaves only this frame's draws
        // in Draws().
        clock.AdvanceMs(ms);
        world->frameTimer.Update();
        world->Background_Update();
        render.ClearCalls();
        world->Background_Render();
    }

    std::vector<RecordingRenderSystem::Call> Draws() const { return render.DrawCalls(); }
};
}

TEST_F(Backgrounds, TheFirstDrawMakesBack1AndAChangeBringsBack2)
{
    // No texture exists until the first draw makes it.
    EXPECT_EQ(world->backgroundTexture, nullptr);
    Step(16);
    ASSERT_EQ(PictureOf(world->backgroundTexture), 1);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Ints, (std::vector<int>{0, 0, 1024, 768}));
    EXPECT_FLOAT_EQ(draws[0].Floats[0], -0.9f);

    FixedRandom random({0.1f});
    world->Background_Change();
    EXPECT_EQ(world->backgroundIndex, 1);
    EXPECT_EQ(PictureOf(world->nextBackgroundTexture), 2);
    // Counted while both the old and the new picture are alive, so the finished transition must
    // leave exactly one fewer.
    const int live = render.LiveTextureCount();
    // 125 frames of 16 ms make 2000 ms, the full length of a transition.
    for (int i = 0; i < 125; ++i)
        Step(16);
    EXPECT_EQ(world->backgroundChanging, 0);
    EXPECT_EQ(PictureOf(world->backgroundTexture), 2);
    EXPECT_EQ(world->nextBackgroundTexture, nullptr);
    EXPECT_EQ(render.LiveTextureCount(), live - 1) << "the old picture is freed";
}

// What the player sees one second and half a second into each kind of
// transition: the old picture opaque, the new one over it.
TEST_F(Backgrounds, EachTransitionCoversItsShareOfTheWindow)
{
    struct Case
    {
        float unit; // the random draw: type = trunc(3 * unit)
        uint32_t ms;
        std::vector<int> rect;
        std::vector<float> uv; // empty: the whole picture
        uint8_t alpha;
    };
    // The share is the time over 2000 ms: after 500 ms it is 0.25, so alpha is 255 * 0.25 = 63.75,
    // cut to 63, and the wipes cover 1024 * 0.25 = 256 columns or 768 * 0.25 = 192 rows. The
    // texture coordinates stop at the same share, so a wipe uncovers the picture instead of
    // squeezing it. Units 0.1, 0.5 and 0.9 give types 0, 1 and 2.
    const Case cases[] = {
        {0.1f, 1000, {0, 0, 1024, 768}, {}, 127},
        {0.1f, 500, {0, 0, 1024, 768}, {}, 63},
        {0.5f, 1000, {0, 0, 512, 768}, {0.0f, 0.0f, 0.5f, 1.0f}, 127},
        {0.5f, 500, {0, 0, 256, 768}, {0.0f, 0.0f, 0.25f, 1.0f}, 63},
        {0.9f, 1000, {0, 0, 1024, 384}, {0.0f, 0.0f, 1.0f, 0.5f}, 127},
        {0.9f, 500, {0, 0, 1024, 192}, {0.0f, 0.0f, 1.0f, 0.25f}, 63},
        {1.0f, 1000, {0, 0, 1024, 768}, {}, 127}, // 3.0: out of range, dissolve
    };
    for (const Case& c : cases)
    {
        // In the first case nothing has been drawn yet; this draw makes the old picture that the
        // transition needs underneath.
        world->Background_Render();
        FixedRandom random({c.unit});
        world->Background_Change();
        Step(c.ms);
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 2u) << c.unit;
        EXPECT_EQ(draws[0].Texture, world->backgroundTexture);
        EXPECT_EQ(draws[0].Ints, (std::vector<int>{0, 0, 1024, 768}));
        EXPECT_EQ(draws[0].CurrentColor, GVColor(255, 255, 255, 255));
        EXPECT_EQ(draws[1].Texture, world->nextBackgroundTexture);
        EXPECT_EQ(draws[1].Ints, c.rect) << c.unit << " " << c.ms;
        if (c.uv.empty())
            EXPECT_EQ(draws[1].Slot, GV_RS_DRAW_TEXTURED_RECT) << c.unit;
        else
        {
            ASSERT_EQ(draws[1].Slot, GV_RS_DRAW_TEXTURED_RECT_UV) << c.unit;
            EXPECT_EQ(std::vector<float>(draws[1].Floats.begin(), draws[1].Floats.begin() + 4), c.uv) << c.unit;
        }
        EXPECT_EQ(draws[1].CurrentColor, GVColor(255, 255, 255, c.alpha)) << c.unit << " " << c.ms;
        // The colour must be opaque white again after the translucent draw, or whatever is drawn
        // next would fade along with the picture.
        EXPECT_EQ(render.GetState().CurrentColor, GVColor(255, 255, 255, 255));
        // Let it finish before the next case.
        for (int i = 0; i < 3; ++i)
            Step(1000);
        // A transition still running would make the next case's Background_Change a dropped
        // request. The three extra seconds pass the two-second end from either starting time.
        ASSERT_EQ(world->backgroundChanging, 0);
    }
    EXPECT_TRUE(log.Contains("Change background type is out of range. Setting to default DISSOLVE type."));
}

TEST_F(Backgrounds, ASecondRequestDuringATransitionIsDroppedAndTheListWraps)
{
    FixedRandom random({0.0f});
    world->Background_Render();
    world->Background_Change();
    Step(1000);
    world->Background_Change();
    EXPECT_EQ(world->backgroundIndex, 1) << "two breaks within two seconds give one transition";
    // The two steps add up to 2000 ms, so finishing here also shows that the dropped request did
    // not start the time again.
    Step(1000);
    EXPECT_EQ(world->backgroundChanging, 0);

    // Back2.jpg is showing at index 1, and eight changes bring up pictures 3 to 10. Each single
    // step of 2000 ms completes one transition, so no request is dropped.
    for (int expected = 3; expected <= 10; ++expected)
    {
        world->Background_Change();
        Step(2000);
        ASSERT_EQ(PictureOf(world->backgroundTexture), expected);
    }
    world->Background_Change();
    EXPECT_EQ(world->backgroundIndex, 0);
    EXPECT_EQ(PictureOf(world->nextBackgroundTexture), 1) << "after the tenth comes back1.jpg";
}

TEST_F(Backgrounds, TheChangeTicksTheClockTwiceSoItsLoadIsNotFrameTime)
{
    FixedRandom random({0.0f});
    world->Background_Render();
    clock.AdvanceMs(700); // the frame that breaks the ice cube, up to the change
    world->Background_Change();
    // The 700 ms are still unread when the change begins. One tick would leave them as the delta,
    // and the new picture would start about a third of the way in; a second tick at the same clock
    // time brings the delta to zero.
    EXPECT_FLOAT_EQ(world->frameTimer.GetDelta(), 0.0f);
    EXPECT_FLOAT_EQ(world->transitionTime, 0.0f);
}

TEST_F(Backgrounds, ANextPictureThatDoesNotLoadStartsNothing)
{
    FixedRandom random({0.0f});
    // The current picture is made before back2.jpg is removed, so only the load of the next one
    // can fail.
    Step(16);
    std::filesystem::remove(log.Directory().Path() / "Data" / "back2.jpg");
    world->Background_Change();
    EXPECT_EQ(world->backgroundChanging, 0);
    // The index must not move on a failed load: it is what makes the later change, once the file
    // is back, ask for back2.jpg again and not back3.jpg.
    EXPECT_EQ(world->backgroundIndex, 0);
    EXPECT_EQ(world->nextBackgroundTexture, nullptr);
    EXPECT_TRUE(log.Contains("Can't change the background: back2.jpg did not load."));
    Step(16);
    EXPECT_EQ(PictureOf(world->backgroundTexture), 1) << "the current picture stays";

    WriteJpeg("back2.jpg", 8, 8, PictureColour(2));
    world->Background_Change();
    EXPECT_EQ(PictureOf(world->nextBackgroundTexture), 2) << "the next change tries the same picture";
}

TEST_F(Backgrounds, AFirstPictureThatDoesNotLoadIsNotReadAgainEachFrame)
{
    std::filesystem::remove(log.Directory().Path() / "Data" / "back1.jpg");
    Step(16);
    // The page after the one failed attempt is the baseline; a retry in the next four frames would
    // log its failure again and lengthen it.
    const std::string afterFirst = log.Page();
    for (int i = 0; i < 4; ++i)
        Step(16);
    EXPECT_EQ(world->backgroundTexture, nullptr);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(log.Page(), afterFirst) << "neither read nor logged again";
    EXPECT_TRUE(log.Contains("Can't make the background back1.jpg."));
}

TEST_F(Backgrounds, NothingChangesWithFewerThanTwoNames)
{
    // With a single name the next picture would be the current one, and with none there is nothing
    // to step to.
    for (size_t count : {0u, 1u})
    {
        world->backgroundNames.resize(count);
        world->Background_Change();
        EXPECT_EQ(world->backgroundChanging, 0) << count;
    }
    render.ClearCalls();
    world->backgroundNames.clear();
    world->Background_Render();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(KVRWorldTest, TheMenuBackdropAndTitleFollowTheWindow)
{
    struct Case
    {
        int width, height;
        int cloudsY;
        int titleX, secondX, titleY, titleW, titleH;
    };
    // The second size is the first scaled by 800 / 1024 = 0.78125 with fractions cut: 364 becomes
    // 284 and 125 becomes 97. The second title piece is 307, which is 97 plus its distance of 270
    // scaled to 210; scaling 395 in one go would give 308.
    for (const Case& c : {Case{1024, 768, 364, 125, 395, 630, 512, 128}, Case{800, 600, 284, 97, 307, 492, 400, 100}})
    {
        SetWindow(c.width, c.height);
        world->menuCloudsTexture = new RecordingRenderTexture(&render);
        world->menuBackTexture = new RecordingRenderTexture(&render);
        world->menuTitleTexture = new RecordingRenderTexture(&render);
        world->menuCloudsOffset = 0.25f;
        render.ClearCalls();
        world->Menu_RenderBack();
        world->Menu_RenderTitle();
        const auto draws = render.DrawCalls();
        ASSERT_EQ(draws.size(), 4u);
        EXPECT_EQ(draws[0].Texture, world->menuCloudsTexture);
        EXPECT_EQ(draws[0].Ints, (std::vector<int>{0, c.cloudsY, c.width, c.height})) << c.width;
        // The offset shifts both horizontal coordinates, 0.25 to 1.25, so the clouds slide while
        // still spanning one whole picture width.
        EXPECT_EQ(draws[0].Floats, (std::vector<float>{0.25f, 0.0f, 1.25f, 1.0f, 0.0f}));
        EXPECT_EQ(draws[1].Texture, world->menuBackTexture);
        EXPECT_EQ(draws[1].Ints, (std::vector<int>{0, 0, c.width, c.height}));
        for (int piece = 0; piece < 2; ++piece)
        {
            const auto& draw = draws[static_cast<size_t>(2 + piece)];
            const int x = piece == 0 ? c.titleX : c.secondX;
            EXPECT_EQ(draw.Texture, world->menuTitleTexture);
            EXPECT_EQ(draw.Ints, (std::vector<int>{x, c.titleY, x + c.titleW, c.titleY + c.titleH})) << c.width;
            EXPECT_EQ(draw.CurrentColor, GVColor(255, 255, 255, 255));
        }
        // The title is one texture cut in two: the left piece takes the lower half and the right
        // piece the upper half. At 1024 wide they overlap from x 395 to 637, so the order of the
        // two draws matters.
        EXPECT_EQ(draws[2].Floats, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f, 0.0f}));
        EXPECT_EQ(draws[3].Floats, (std::vector<float>{0.0f, 0.0f, 1.0f, 0.5f, 0.0f}));
        // Ends this size's use of the three textures before the next pass overwrites the pointers.
        world->Release();
    }
}

TEST_F(KVRWorldTest, MissingMenuPicturesAreSkippedNotDrawnWithTheBoundTexture)
{
    world->menuBackTexture = new RecordingRenderTexture(&render);
    render.ClearCalls();
    world->Menu_RenderBack();
    world->Menu_RenderTitle();
    const auto draws = render.DrawCalls();
    // With all the pictures present there would be four draws; the clouds and both title pieces
    // have to drop out, leaving the backdrop alone.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Texture, world->menuBackTexture);
}
