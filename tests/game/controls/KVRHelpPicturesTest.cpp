// The help cursor with its caption, the frozen cube's stages and the Logic
// panel's preview of the target picture: what each draws, where, and what it
// leaves out.
#include "game/board/KVRField.h"
#include "game/controls/KVRHelpCursor.h"
#include "game/controls/KVRHelpIceCube.h"
#include "game/controls/KVRLogicItemsPreview.h"
#include "engine/render/GVGUIFont.h"
#include "tests/game/controls/HelpViewsTestKit.h"

#include <memory>

namespace
{
// The outline's colour, the caption's own colour, and the colour the pictures are drawn in and the
// renderer is left with.
const GVColor kBlack{0, 0, 0, 255};
const GVColor kCaption{255, 196, 255, 255};
const GVColor kWhite{255, 255, 255, 255};

class KVRHelpCursorTest : public HelpViewsTest
{
protected:
    void SetUp() override
    {
        HelpViewsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test uses a cursor that
        // was not made.
        ASSERT_TRUE(data.LoadFont("FONT_BASE_1", "font_base_1.tga"));
        // A parent away from the origin: the cursor's point ignores it.
        parent = Attach<GVGUIStatic>("PAGE", "", 300, 300);
        cursor = Attach<KVRHelpCursor>("CURSOR", "CURSOR1", 100, 200, parent);
    }

    // Starts from an empty record, so the counts and positions checked afterwards belong to one
    // drawing.
    void Draw()
    {
        render.ClearCalls();
        cursor->Render();
    }

    GVGUIStatic* parent = nullptr;
    KVRHelpCursor* cursor = nullptr;
};

TEST_F(KVRHelpCursorTest, TheArrowHangsFromThePointAndTheBonusIconIsCentredOnIt)
{
    // The rectangles are left, bottom, right, top with y growing upwards: the arrow covers 176 to
    // 200, below the point at 200, and the icon reaches 32 to each side of it.
    struct Case
    {
        int state;
        int width, height;
        const char* texture;
        std::vector<int> rect;
        KVRSkinCell cell;
    };
    // State 7 shows that a state other than 0 and 1 also gets the arrow. At 800 x 600 the point
    // and the picture's size are cut to whole pixels separately: the arrow's bottom is 156 - 18 =
    // 138, where scaling the edge 176 itself would give 137.
    const Case cases[] = {
        {1, 1024, 768, "KVR_CURSOR_TEX", {100, 176, 124, 200}, KVRSkinCell(0.0f, 0.75f, 0.25f, 1.0f)},
        {7, 1024, 768, "KVR_CURSOR_TEX", {100, 176, 124, 200}, KVRSkinCell(0.0f, 0.75f, 0.25f, 1.0f)},
        {0, 1024, 768, "KVR_BONUS_01", {68, 168, 132, 232}, KVRSkinCell()},
        // Design units to pixels: 100 -> 78, 200 -> 156, 24 -> 18, 32 -> 25 and 25.
        {1, 800, 600, "KVR_CURSOR_TEX", {78, 138, 96, 156}, KVRSkinCell(0.0f, 0.75f, 0.25f, 1.0f)},
        {0, 800, 600, "KVR_BONUS_01", {53, 131, 103, 181}, KVRSkinCell()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.width);
        settings.Width = c.width;
        settings.Height = c.height;
        cursor->state = c.state;
        Draw();
        // No label is set in this test, so the picture is the one textured rectangle; a caption's
        // glyphs would be recorded as the same kind of call.
        const auto rects = render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV);
        ASSERT_EQ(1u, rects.size());
        EXPECT_EQ(Cached(1, c.texture), rects[0].BoundTexture);
        EXPECT_EQ(c.rect, Rect(rects[0]));
        EXPECT_TRUE(SameCell(c.cell, CellOf(rects[0])));
        EXPECT_EQ(kWhite, rects[0].CurrentColor);
    }
}

TEST_F(KVRHelpCursorTest, TheCaptionIsOutlinedAboveAndLeftOfThePointWithEitherPicture)
{
    cursor->SetLabel("LEFT CLICK");
    GVGUIFont* font = fonts.GetFont("FONT_BASE_1");
    ASSERT_NE(nullptr, font);
    // Read before anything is drawn, because the caption is drawn at a height of 32 and the shared
    // font must come out of it unchanged.
    const int height = font->GetHeight();
    for (int state : {1, 0})
    {
        SCOPED_TRACE(state);
        cursor->state = state;
        Draw();
        const auto& texts = render.Texts();
        // Four black copies and then the caption itself. The order matters: the caption comes last
        // so that it lies on top of its outline.
        ASSERT_EQ(5u, texts.size());
        // The point is (100, 200): the text starts 30 to the left and 30 above.
        const float outline[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Each copy is one pixel off along a diagonal; for k = 2 that is (71, 231).
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(kBlack, texts[k].Color);
            EXPECT_FLOAT_EQ(70.0f + outline[k][0], texts[k].X);
            EXPECT_FLOAT_EQ(230.0f + outline[k][1], texts[k].Y);
        }
        EXPECT_EQ(kCaption, texts[4].Color);
        EXPECT_FLOAT_EQ(70.0f, texts[4].X);
        EXPECT_FLOAT_EQ(230.0f, texts[4].Y);
        for (const auto& text : texts)
        {
            EXPECT_EQ("FONT_BASE_1", text.Font);
            EXPECT_EQ("LEFT CLICK", text.String);
            EXPECT_EQ(32, text.Height);
        }
        EXPECT_EQ(height, font->GetHeight()) << "the font's height is put back";
        // The caption's colour must not stay set, or it would tint whatever is drawn next.
        EXPECT_EQ(kWhite, render.GetState().CurrentColor);
    }
}

// A cursor told where its tray ends draws a caption that would reach past it
// at the height that ends it there, from the same place; one that fits keeps
// its height.
TEST_F(KVRHelpCursorTest, ACaptionEndsBeforeItsTraysSide)
{
    struct Case
    {
        const char* label;
        int end; // design x; 0 sets none
    };
    // The caption starts at x 70 (the point is at 100).
    for (const Case& c : {Case{"LEFT BUTTON DOWN", 0}, Case{"LEFT BUTTON DOWN", 250}, Case{"LEFT CLICK", 330},
                          Case{"LEFT CLICK", 150}})
    {
        SCOPED_TRACE(std::string(c.label) + " ending before " + std::to_string(c.end));
        // Only the end is given here, so the caption has no room to slide and must get lower
        // instead. The cursor is shared by the cases, and an end of 0 takes the limit away.
        cursor->SetCaptionEnd(c.end);
        cursor->SetLabel(c.label);
        Draw();
        const auto& texts = render.Texts();
        ASSERT_EQ(5u, texts.size());
        const auto& main = texts[4];
        EXPECT_FLOAT_EQ(70.0f, main.X);
        EXPECT_FLOAT_EQ(230.0f, main.Y);
        // The extra 1 is the outline's pixel on the right. An end of 250 leaves 250 - 70 - 1 = 179
        // pixels for the text, an end of 150 leaves 79.
        const bool fits = c.end == 0 || 70 + TextWidth("FONT_BASE_1", c.label, 32) + 1 <= c.end;
        if (fits)
            EXPECT_EQ(32, main.Height);
        else
        {
            // Together the three checks pin the height exactly: lower than 32, narrow enough, and
            // too wide again at one unit more.
            EXPECT_LT(main.Height, 32);
            EXPECT_LE(70 + TextWidth("FONT_BASE_1", c.label, main.Height) + 1, c.end) << "its outline ends at the side at the most";
            EXPECT_GT(70 + TextWidth("FONT_BASE_1", c.label, main.Height + 1) + 1, c.end) << "drawn no lower than it must";
        }
    }
}

// A cursor told both sides of the box its caption stands in slides a caption
// that would reach past the end to the left, at its height, only as far as it
// must; one wider than the box starts at the box's start at the height that
// ends it at the end.
TEST_F(KVRHelpCursorTest, ACaptionTooLongForItsEndSlidesLeftInsideItsBox)
{
    // With a start of 69 the leftmost place for the text is 69 + 1 = 70, its own place, so that
    // case can fit or get lower but has no room to slide.
    struct Case
    {
        const char* label;
        int start, end; // design x
    };
    // The caption's own place starts at x 70 (the point is at 100).
    for (const Case& c : {Case{"LEFT CLICK", 20, 330}, Case{"LEFT CLICK", 20, 200}, Case{"LEFT BUTTON DOWN", 20, 330},
                          Case{"LEFT BUTTON DOWN", 60, 330}, Case{"LEFT BUTTON DOWN", 69, 600}})
    {
        SCOPED_TRACE(std::string(c.label) + " between " + std::to_string(c.start) + " and " + std::to_string(c.end));
        cursor->SetCaptionStart(c.start);
        cursor->SetCaptionEnd(c.end);
        cursor->SetLabel(c.label);
        Draw();
        const auto& texts = render.Texts();
        ASSERT_EQ(5u, texts.size());
        const auto& main = texts[4];
        EXPECT_FLOAT_EQ(230.0f, main.Y) << "it slides along its line";
        // Measured at the height really drawn, so the two box checks hold for captions made lower
        // as well as for those at 32.
        const int width = TextWidth("FONT_BASE_1", c.label, main.Height);
        EXPECT_GE(main.X - 1, c.start) << "its outline starts inside the box";
        EXPECT_LE(main.X + width + 1, c.end) << "its outline ends inside the box";
        const int full = TextWidth("FONT_BASE_1", c.label, 32);
        // The outcomes are tried in order: keep the place, slide, get lower. Sliding needs the
        // full width plus an outline pixel on both sides, so a box from 20 to 200 takes a text of
        // up to 178 pixels at full height.
        if (70 + full + 1 <= c.end)
        {
            EXPECT_FLOAT_EQ(70.0f, main.X) << "a caption that fits keeps its place";
            EXPECT_EQ(32, main.Height);
        }
        else if (c.start + full + 2 <= c.end)
        {
            // The right outline pixel then lies exactly at the end.
            EXPECT_FLOAT_EQ(static_cast<float>(c.end - full - 1), main.X) << "slid no further than it must";
            EXPECT_EQ(32, main.Height);
        }
        else
        {
            // Slid as far as the box lets it go, with one pixel left for the outline.
            EXPECT_FLOAT_EQ(static_cast<float>(c.start + 1), main.X);
            EXPECT_GT(main.X + TextWidth("FONT_BASE_1", c.label, main.Height + 1) + 1, c.end) << "drawn no lower than it must";
        }
    }
}

TEST_F(KVRHelpCursorTest, ACaptionOfOneCharacterOrNoneIsNotDrawn)
{
    // Two characters are the shortest caption drawn. The label with a percent sign must come out
    // unchanged.
    const struct
    {
        const char* label;
        size_t texts;
    } cases[] = {{"", 0}, {"X", 0}, {"OK", 5}, {"100%", 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        cursor->SetLabel(c.label);
        Draw();
        ASSERT_EQ(c.texts, render.Texts().size());
        // Calling back() on an empty list is undefined, so the text is looked at only where one is
        // expected.
        if (c.texts)
        {
            EXPECT_EQ(c.label, render.Texts().back().String) << "drawn as text, never as a format";
        }
    }
}

TEST_F(KVRHelpCursorTest, AMissingPictureIsLeftOutAndAHiddenCursorDrawsNothing)
{
    cursor->SetLabel("LEFT BUTTON UP");
    Drop(1, "KVR_CURSOR_TEX");
    Draw();
    // Only the caption's glyphs.
    GVIRenderTexture* glyphs = fonts.GetFont("FONT_BASE_1")->GetTexture();
    // The glyphs use the same kind of call as the picture, so the texture tells them apart.
    for (const auto& rect : render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV))
        EXPECT_EQ(glyphs, rect.BoundTexture);
    EXPECT_EQ(5u, render.Texts().size());
    // Looking the picture up with operator[] would leave an empty entry under its key; drawing
    // must not add one.
    EXPECT_EQ(0u, world->texturesKept.count("KVR_CURSOR_TEX"));

    cursor->Hide();
    Draw();
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_TRUE(render.Texts().empty());
}

class KVRHelpIceCubeTest : public HelpViewsTest
{
};

TEST_F(KVRHelpIceCubeTest, EachStageShowsItsPictureAndOtherStagesNothing)
{
    // A child of a page at (10, 20): its screen position is read as design units.
    auto* page = Attach<GVGUIStatic>("PAGE", "", 10, 20);
    auto* cube = Attach<KVRHelpIceCube>("CUBE", "ICECUBE", 515, 110, page);
    EXPECT_EQ(1, cube->stage);
    // The range goes past both ends of the valid stages 1 to 5, with -1 and 0 below and 6 above.
    for (int stage = -1; stage <= 6; ++stage)
    {
        SCOPED_TRACE(stage);
        cube->stage = stage;
        render.ClearCalls();
        cube->Render();
        const auto rects = render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV);
        if (stage < 1 || stage > 5)
        {
            EXPECT_TRUE(rects.empty());
            continue;
        }
        ASSERT_EQ(1u, rects.size());
        EXPECT_EQ(Cached(0, "KVR_ICECUBE" + std::to_string(stage) + "_TEX"), rects[0].BoundTexture);
        // The page's place plus the cube's own: 10 + 515 = 525 and 20 + 110 = 130.
        EXPECT_EQ((std::vector<int>{525, 130, 525 + 256, 130 + 256}), Rect(rects[0]));
        EXPECT_TRUE(SameCell(KVRSkinCell(), CellOf(rects[0])));
    }

    settings.Width = 800;
    settings.Height = 600;
    cube->stage = 4;
    render.ClearCalls();
    cube->Render();
    ASSERT_EQ(1u, render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV).size());
    // The factor is 0.78125: 525 gives 410 and 130 gives 101, both cut down, and the side of 256
    // gives exactly 200.
    EXPECT_EQ((std::vector<int>{410, 101, 610, 301}), Rect(render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV)[0]));

    Drop(0, "KVR_ICECUBE4_TEX");
    render.ClearCalls();
    cube->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    // Stage 3 still has its picture, so an empty record here is due to the hiding alone. The
    // record was already empty, so it needs no clearing.
    cube->stage = 3;
    cube->Hide();
    cube->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
}

class KVRLogicItemsPreviewTest : public HelpViewsTest
{
protected:
    void SetUp() override
    {
        HelpViewsTest::SetUp();
        world->field = board.get();
        // Kind 0 is a real crystal, so an empty picture has to be filled with -1 and not with
        // zeros.
        std::fill(std::begin(board->layoutPattern), std::end(board->layoutPattern), -1);
        preview = Attach<KVRLogicItemsPreview>("DLG_GAMEMENULOGIC_PREVIEW", "", 20, 30);
    }

    // The board is destroyed with this class's members, before those of the base class, so the
    // world must let go of it first.
    void TearDown() override { world->field = nullptr; }

    // Takes the row counted from the bottom, while the pattern is stored from the top row down:
    // (0, 0) is entry 90, (3, 5) entry 43 and (9, 9) entry 9. Both numbers must be 0 to 9; nothing
    // checks them.
    void Put(int c, int r, int type) { board->layoutPattern[c + (9 - r) * 10] = type; }

    // Returns only the rectangles drawn with the icon texture, so anything drawn with another one
    // goes unnoticed here.
    std::vector<RecordingRenderSystem::Call> Draw()
    {
        render.ClearCalls();
        preview->Render();
        return RectsWith(Cached(1, "KVR_LOGICITEMSPREVIEW_TEX"));
    }

    std::unique_ptr<KVRField> board = std::make_unique<KVRField>();
    KVRLogicItemsPreview* preview = nullptr;
};

TEST_F(KVRLogicItemsPreviewTest, IconsOfSixteenAtAPitchOfSeventeenShowTheTargetPicture)
{
    EXPECT_EQ((KVRSize{184, 184}), KVRLogicItemsPreview::GetDefaultSize());
    EXPECT_EQ(184, preview->Width());
    EXPECT_EQ(184, preview->Height());
    // Two opposite corners and one cell inside, so a swapped axis or a picture upside down would
    // show.
    Put(0, 0, 0);
    Put(3, 5, 2);
    Put(9, 9, 7);
    const auto rects = Draw();
    ASSERT_EQ(3u, rects.size());
    // Columns from the left, each from the bottom row up.
    EXPECT_EQ((std::vector<int>{20, 30, 36, 46}), Rect(rects[0]));
    // The kind picks an eighth of the texture's width: kind 2 starts at 2 / 8 = 0.25 and kind 7
    // ends at 1.
    EXPECT_TRUE(SameCell(KVRSkinCell(0.0f, 0.75f, 0.125f, 1.0f), CellOf(rects[0])));
    // Column 3 is 3 * 17 = 51 to the right and row 5 is 5 * 17 = 85 up; the icon adds 16 to each.
    EXPECT_EQ((std::vector<int>{20 + 51, 30 + 85, 20 + 67, 30 + 101}), Rect(rects[1]));
    EXPECT_TRUE(SameCell(KVRSkinCell(0.25f, 0.75f, 0.375f, 1.0f), CellOf(rects[1])));
    // Ten icons cover 169 of the 184 pixels.
    EXPECT_EQ((std::vector<int>{20 + 153, 30 + 153, 20 + 169, 30 + 169}), Rect(rects[2]));
    EXPECT_TRUE(SameCell(KVRSkinCell(0.875f, 0.75f, 1.0f, 1.0f), CellOf(rects[2])));
    EXPECT_EQ(kWhite, render.GetState().CurrentColor);

    // Scaled with the screen: a pitch of 13 and icons of 12 at 800 x 600.
    settings.Width = 800;
    settings.Height = 600;
    const auto small = Draw();
    ASSERT_EQ(3u, small.size());
    // The pitch is cut to 13 before it is multiplied, so column 9 starts at 9 * 13 = 117 and not
    // at 153 scaled, which is 119. The control's own place (20, 30) is not scaled.
    EXPECT_EQ((std::vector<int>{20 + 117, 30 + 117, 20 + 129, 30 + 129}), Rect(small[2]));
}

TEST_F(KVRLogicItemsPreviewTest, ItFollowsTheBoardAndDrawsNothingForAnEmptyPicture)
{
    EXPECT_TRUE(Draw().empty()) << "every entry -1";
    Put(4, 4, 5);
    // Values that are no crystal kind have no icon either.
    Put(5, 5, 8);
    // A negative value other than -1 must count as empty too.
    Put(6, 6, -7);
    EXPECT_EQ(1u, Draw().size());
    // Drawn whenever its parent draws it, visible or not.
    preview->Hide();
    // Unlike the cursor and the cube, which draw nothing once hidden.
    EXPECT_EQ(1u, Draw().size());
}

TEST_F(KVRLogicItemsPreviewTest, WithoutBoardWorldOrTextureItDrawsNothing)
{
    // One crystal is set, so each empty result below comes from what was taken away and not from
    // an empty picture.
    Put(1, 1, 1);
    world->field = nullptr;
    EXPECT_TRUE(Draw().empty());
    // Draw looks at the icon texture alone; this checks that nothing else was drawn either.
    EXPECT_TRUE(render.DrawCalls().empty());
    world->field = board.get();
    {
        KVRGameWorld* saved = g_World;
        g_World = nullptr;
        render.ClearCalls();
        preview->Render();
        // Put back before the check, so the rest of the test and the fixture's end find the world
        // again.
        g_World = saved;
        EXPECT_TRUE(render.DrawCalls().empty());
    }
    Drop(1, "KVR_LOGICITEMSPREVIEW_TEX");
    render.ClearCalls();
    preview->Render();
    // The icon texture is gone and cannot serve as a filter, so the whole record is checked.
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_EQ(0u, world->texturesKept.count("KVR_LOGICITEMSPREVIEW_TEX"));
}
}
