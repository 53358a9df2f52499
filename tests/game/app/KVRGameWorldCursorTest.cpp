// The animated cursor: its cell, its frame rectangles and its clock.
#include "game/app/KVRGameWorld.h"

#include "game/app/KVRGameWorldCursor.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class Cursor : public KVRWorldTest
{
protected:
    Cursor()
    {
        // Frame and clock start at zero so that the steps in the tests can be counted exactly.
        cursorFrame = 0;
        cursorClock = 0.0f;
        texture = new RecordingRenderTexture(&render);
        // The cache holds the same pointer, so a test that deletes the texture must take the entry
        // out first.
        world->texturesKept["KVR_CURSOR_TEX"] = texture;
        world->frameTimer.Start();
    }

    // One call as the GUI manager makes it, after a frame of ms.
    RecordingRenderSystem::Call Draw(uint32_t ms)
    {
        // The clock moves before the timer's Update, which makes ms the length of the frame that
        // Cursor_Draw sees. Older calls are cleared so that the one returned belongs to this draw.
        clock.AdvanceMs(ms);
        world->frameTimer.Update();
        render.ClearCalls();
        Cursor_Draw();
        const auto draws = render.DrawCalls();
        return draws.empty() ? RecordingRenderSystem::Call{} : draws.back();
    }

    GVIRenderTexture* texture = nullptr;
};
}

TEST_F(Cursor, TheCellHangsBelowAndRightOfThePointerAtTheInterfaceScale)
{
    struct Case
    {
        int width, height, side;
    };
    // 24 x 800 / 1024 is 18.75, cut to 18; above 1024 the side stays 24.
    for (const Case& c : {Case{1024, 768, 24}, Case{1280, 1024, 24}, Case{800, 600, 18}})
    {
        SetWindow(c.width, c.height);
        gui.SetMousePos(300, 200);
        const auto draw = Draw(0);
        ASSERT_EQ(draw.Slot, GV_RS_DRAW_TEXTURED_RECT_UV) << c.width;
        EXPECT_EQ(draw.Texture, texture);
        // y grows upwards, so a cell below the pointer ends at 200: at 1024 wide it runs from
        // (300, 176) to (324, 200).
        EXPECT_EQ(draw.Ints, (std::vector<int>{300, 200 - c.side, 300 + c.side, 200})) << c.width;
        EXPECT_EQ(draw.CurrentColor, GVColor(255, 255, 255, 255));
        EXPECT_FLOAT_EQ(draw.Floats[4], 0.0f);
    }
}

TEST_F(Cursor, FramesRunAlongTheSheetsRowsFromTheTop)
{
    struct Case
    {
        int frame;
        std::vector<float> uv;
    };
    // The sheet is 4 x 4. Frame 9 is column 1 of row 2, so u runs from 0.25 to 0.5, and v, counted
    // down from 1, from 0.25 to 0.5.
    const Case cases[] = {
        {0, {0.0f, 0.75f, 0.25f, 1.0f}},   {3, {0.75f, 0.75f, 1.0f, 1.0f}},  {4, {0.0f, 0.5f, 0.25f, 0.75f}},
        {9, {0.25f, 0.25f, 0.5f, 0.5f}},   {12, {0.0f, 0.0f, 0.25f, 0.25f}}, {15, {0.75f, 0.0f, 1.0f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        cursorFrame = c.frame;
        // With an empty clock and a frame of 0 ms no step falls due, so the frame set above is the
        // one drawn.
        cursorClock = 0.0f;
        const auto draw = Draw(0);
        EXPECT_EQ(std::vector<float>(draw.Floats.begin(), draw.Floats.begin() + 4), c.uv) << c.frame;
    }
}

TEST_F(Cursor, ALongFrameStepsOnceAndTheExcessIsWorkedOffOneStepACall)
{
    std::vector<int> frames;
    // 500 ms hold five steps of 100 ms. This call takes the first, the next four take one each,
    // and the last finds nothing left.
    Draw(500);
    frames.push_back(cursorFrame);
    for (int i = 0; i < 5; ++i)
    {
        Draw(0);
        frames.push_back(cursorFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 5}));
}

TEST_F(Cursor, AtSixtyFramesASecondItStepsEveryTenthOfASecondOrALittleMore)
{
    std::vector<int> stepsAt;
    int previous = cursorFrame;
    for (int i = 0; i < 120; ++i)
    {
        // 16, 16 and 17 ms make 49 ms, so six frames last 98 ms and a step needs six or seven,
        // depending on the excess carried over.
        Draw(i % 3 == 2 ? 17 : 16);
        if (cursorFrame != previous)
            stepsAt.push_back(i);
        previous = cursorFrame;
    }
    ASSERT_GE(stepsAt.size(), 16u);
    for (size_t i = 1; i < stepsAt.size(); ++i)
    {
        const int gap = stepsAt[i] - stepsAt[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << "gap of " << gap << " frames at step " << i;
    }
    // Sixteen steps bring the first frame back.
    cursorFrame = 0;
    cursorClock = 0.0f;
    // 101 ms is just over one step, so each call moves one frame and the sixteenth wraps from 15
    // to 0.
    for (int i = 0; i < 16; ++i)
        Draw(101);
    EXPECT_EQ(cursorFrame, 0);
}

TEST_F(Cursor, WithoutItsTextureNothingIsDrawnAndNoEmptyEntryIsMade)
{
    // Erased before the delete, so the world keeps no pointer to a dead texture.
    world->texturesKept.erase("KVR_CURSOR_TEX");
    delete texture;
    const auto draw = Draw(16);
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_EQ(world->texturesKept.count("KVR_CURSOR_TEX"), 0u);
}

TEST_F(Cursor, TheGUIDrawsTheGamesCursorOnceTheStartUpRegisteredIt)
{
    world->Startup();
    gui.SetMousePos(40, 50);
    render.ClearCalls();
    gui.Render();
    const auto draws = render.DrawCalls();
    ASSERT_FALSE(draws.empty());
    // The cursor must come last, above the windows, and Startup must leave the fixture's texture
    // under its key.
    EXPECT_EQ(draws.back().Texture, texture);
    EXPECT_EQ(draws.back().Ints, (std::vector<int>{40, 26, 64, 50}));
}
