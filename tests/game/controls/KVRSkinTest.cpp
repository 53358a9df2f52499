// What every skinned control shares: the lazy load into the world's caches,
// the outlined caption and the colour left behind.
#include "engine/image/GVImage.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonBig.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinDraw.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/game/controls/ControlsTestKit.h"
#include "tests/support/image/TestImageFiles.h"

#include <algorithm>
#include <set>
#include <utility>

namespace
{
const GVColor kWhite(255, 255, 255, 255);
const GVColor kBlack(0, 0, 0, 255);

// Sorts the recorded texts by colour alone: black is the outline, anything else the main pass.
// This works only while no caption under test has black as its own colour.
class KVRSkinTest : public ControlsTest
{
protected:
    // Texts drawn in black and in any other colour, as (x, y) positions.
    std::set<std::pair<float, float>> Outline() const
    {
        // A set, so the order in which the outline passes are drawn does not matter. It also
        // merges two passes at one spot, so a test that cares about the number of passes has to
        // count render.Texts() as well.
        std::set<std::pair<float, float>> at;
        for (const auto& text : render.Texts())
            if (text.Color == kBlack)
                at.emplace(text.X, text.Y);
        return at;
    }
    std::vector<RecordingRenderSystem::Text> MainTexts() const
    {
        // A vector, in draw order and with repeats kept, so a main pass drawn twice shows up as a
        // size of 2.
        std::vector<RecordingRenderSystem::Text> texts;
        for (const auto& text : render.Texts())
            if (!(text.Color == kBlack))
                texts.push_back(text);
        return texts;
    }
};

TEST_F(KVRSkinTest, TheFirstDrawLoadsTheSkinOnceForEveryControlOfItsClass)
{
    auto* first = Attach<KVRButtonSmall>("A", "ONE", 10, 10);
    auto* second = Attach<KVRButtonSmall>("B", "TWO", 200, 10);
    // Attaching both buttons must not touch the cache; the load belongs to the first Render.
    EXPECT_EQ(nullptr, Cached(1, "KVRBTN_SMALL_TEX"));

    first->Render();
    GVIRenderTexture* texture = Cached(1, "KVRBTN_SMALL_TEX");
    ASSERT_NE(nullptr, texture);
    // Counted after the first draw, so the second button's draw has to find the texture in the
    // cache: one more creation would make the two counts differ.
    const int made = render.CreatedTextureCount();
    const auto rects = RenderRects(*second, texture);

    EXPECT_EQ(made, render.CreatedTextureCount());
    ASSERT_EQ(1u, rects.size());
    // Left, top, right and bottom: the button at (200, 10) is 137 wide and 63 high, which gives
    // 337 and 73.
    EXPECT_EQ((std::vector<int>{200, 10, 337, 73}), RectOf(rects[0]));
    // The skin's picture, with its mask merged in, clamped at its edges.
    auto* recorded = static_cast<RecordingRenderTexture*>(texture);
    EXPECT_EQ(GV_IMAGE_FORMAT_RGBA, recorded->GetFormat());
    EXPECT_EQ(256, recorded->GetWidth());
    EXPECT_EQ(GV_TEXTURE_WRAP_CLAMP, recorded->Params().WrapS);
    EXPECT_EQ(GV_TEXTURE_WRAP_CLAMP, recorded->Params().WrapT);
    EXPECT_EQ(0, recorded->PixelAt(255, 0).A) << "the mask's transparent corner";
}

TEST_F(KVRSkinTest, EachClassKeepsItsSkinUnderItsOwnIdAndWrap)
{
    // Holds the control by its base class, so that one loop can draw three different classes
    // through the same Render call.
    struct Case
    {
        GVGUIWindow* control;
        const char* id;
        int wrap;
    };
    const Case cases[] = {
        {Attach<KVRButtonBig>("BIG", "", 0, 0), "KVRBTN_BIG_TEX", GV_TEXTURE_WRAP_REPEAT},
        {Attach<KVRButtonSmall>("SMALL", "", 0, 0), "KVRBTN_SMALL_TEX", GV_TEXTURE_WRAP_CLAMP},
        {Attach<KVRButtonArrow>("ARROW", "", 0, 0), "KVRBTN_ARROW_TEX", GV_TEXTURE_WRAP_CLAMP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        c.control->Render();
        auto* texture = static_cast<RecordingRenderTexture*>(Cached(1, c.id));
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.wrap, texture->Params().WrapS);
        EXPECT_EQ(GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR, texture->Params().MinFilter);
        EXPECT_EQ(GV_TEXTURE_FILTER_LINEAR, texture->Params().MagFilter);
        EXPECT_EQ(1, texture->Params().Mipmaps);
    }
    // Cache number 1 is world->texturesKept, so three loaded skins must leave the dialog cache
    // untouched.
    EXPECT_TRUE(world->texturesDialog.empty());
}

TEST_F(KVRSkinTest, AMissingMaskStoresNothingUntilTheFileIsThere)
{
    // The skin below names its files by a relative path, so they are looked for in the working
    // directory. This object has to be in place before the first Texture() call and stay until the
    // last.
    TempWorkingDirectory folder;
    const KVRSkin skin{1, "KVR_TEST_TEX", "test_skin", GV_TEXTURE_WRAP_CLAMP};
    GVImage picture;
    picture.Allocate(GV_IMAGE_FORMAT_RGB, 16, 16);
    ASSERT_TRUE(WriteTestJpeg(picture, (folder.Path() / "test_skin.jpg").string(), 90));

    const int live = render.LiveTextureCount();
    // Two attempts, because a failure must not be remembered. The count looks for the key itself,
    // so even a null entry stored under the id would be noticed.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_EQ(nullptr, skin.Texture());
        EXPECT_EQ(0u, world->texturesKept.count("KVR_TEST_TEX"));
    }
    // The picture's own file is there and readable, so a load that gives up on the mask must leave
    // no texture behind. Live textures are compared, not created ones: making one and deleting it
    // again would pass.
    EXPECT_EQ(live, render.LiveTextureCount());

    GVImage mask;
    mask.Allocate(GV_IMAGE_FORMAT_GREY, 16, 16);
    ASSERT_TRUE(WriteTestPng(mask, (folder.Path() / "test_skin_alpha.png").string()));
    // The same skin object succeeds as soon as "test_skin_alpha.png" lies beside "test_skin.jpg";
    // no reset is needed in between.
    EXPECT_NE(nullptr, skin.Texture());
    EXPECT_EQ(1u, world->texturesKept.count("KVR_TEST_TEX"));
}

TEST_F(KVRSkinTest, AReleasedSkinIsLoadedAgainByTheNextDraw)
{
    auto* button = Attach<KVRButtonBig>("BIG", "", 0, 0);
    button->Render();
    ASSERT_NE(nullptr, Cached(1, "KVRBTN_BIG_TEX"));
    const int made = render.CreatedTextureCount();
    const int live = render.LiveTextureCount();

    // A second description of the button's skin, with the same cache number and id. Release finds
    // the texture through these, so the button loses its picture without being touched itself.
    const KVRSkin skin{1, "KVRBTN_BIG_TEX", "gui\\btn_big", GV_TEXTURE_WRAP_REPEAT};
    skin.Release();
    EXPECT_EQ(nullptr, Cached(1, "KVRBTN_BIG_TEX"));
    // One live texture fewer: the texture is destroyed, not just dropped from the cache.
    EXPECT_EQ(live - 1, render.LiveTextureCount());
    skin.Release(); // absent: nothing happens

    button->Render();
    EXPECT_NE(nullptr, Cached(1, "KVRBTN_BIG_TEX"));
    EXPECT_EQ(made + 1, render.CreatedTextureCount());
}

TEST_F(KVRSkinTest, AFamilyLoadsWholeWhenItsFirstMemberIsMissing)
{
    const KVRSkin family[] = {
        {1, "KVR_BTN_MAP_RED", "gui\\btn_map_red", GV_TEXTURE_WRAP_REPEAT},
        {1, "KVR_BTN_MAP_YELLOW", "gui\\btn_map_yellow", GV_TEXTURE_WRAP_REPEAT},
    };
    const int made = render.CreatedTextureCount();
    // Neither member is cached yet. Asking for index 1 must load index 0 too, which is why the
    // count at the end is made + 2 and not made + 1.
    GVIRenderTexture* yellow = KVRSkin::FamilyTexture(family, 2, 1);
    ASSERT_NE(nullptr, yellow);
    EXPECT_EQ(yellow, Cached(1, "KVR_BTN_MAP_YELLOW"));
    EXPECT_NE(nullptr, Cached(1, "KVR_BTN_MAP_RED"));
    // Index 2 is one past the end of a family of two and -1 lies before its start. Both give null,
    // and the count below shows that they load nothing.
    EXPECT_EQ(nullptr, KVRSkin::FamilyTexture(family, 2, 2));
    EXPECT_EQ(nullptr, KVRSkin::FamilyTexture(family, 2, -1));
    EXPECT_EQ(made + 2, render.CreatedTextureCount());
}

TEST_F(KVRSkinTest, HiddenControlsAndControlsWithoutAWorldDrawNothing)
{
    auto* button = Attach<KVRButtonBig>("BIG", "PLAY", 0, 0);
    button->Hide();
    render.ClearCalls();
    button->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    // A hidden control returns before the lazy load, so its skin is not even cached.
    EXPECT_EQ(nullptr, Cached(1, "KVRBTN_BIG_TEX"));

    button->Show();
    // The checks up to the restoring line are EXPECTs on purpose: a failing ASSERT would leave the
    // function at once and keep g_World null for the tests that follow.
    KVRGameWorld* saved = g_World;
    g_World = nullptr;
    render.ClearCalls();
    button->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_TRUE(render.Texts().empty());
    g_World = saved;
}

TEST_F(KVRSkinTest, ACaptionIsOutlinedInBlackAroundItsMainPass)
{
    auto* button = Attach<KVRButtonBig>("BIG", "PLAY", 100, 50);
    button->Render();
    const int width = TextWidth("FONT_TEST", "PLAY", 28);
    // Centred, 7 left, 3 up: the normal look.
    const float x = 100.0f + 255.0f * 0.5f - static_cast<float>(width) * 0.5f - 7.0f;
    // Whole-number halves: 63 / 2 is 31 and 28 / 2 is 14, so y is 50 + 17 + 3 = 70. A larger text
    // Y is higher on the screen, hence the plus for 3 up.
    const float y = static_cast<float>(50 + (63 / 2 - 28 / 2) + 3);

    const auto main = MainTexts();
    ASSERT_EQ(1u, main.size());
    EXPECT_FLOAT_EQ(x, main[0].X);
    EXPECT_FLOAT_EQ(y, main[0].Y);
    EXPECT_EQ(GVColor(184, 240, 253, 255), main[0].Color);
    EXPECT_EQ(28, main[0].Height);
    // The outline is four passes, one pixel off along both axes, with none straight above, below
    // or beside the text. Four distinct spots and one main pass make the 5 texts counted next, so
    // no pass is drawn twice.
    EXPECT_EQ((std::set<std::pair<float, float>>{{x - 1, y - 1}, {x + 1, y - 1}, {x + 1, y + 1}, {x - 1, y + 1}}),
              Outline());
    EXPECT_EQ(5u, render.Texts().size());
    // The main pass comes last, over its outline.
    EXPECT_EQ(main[0].Color, render.Texts().back().Color);
}

TEST_F(KVRSkinTest, APressedCaptionMovesRightAndDownAndADisabledOneTurnsGrey)
{
    struct Case
    {
        bool hovered, pressed, enabled;
        float dx, dy;
        GVColor color;
    };
    // The caption moves only when the button is pressed and hovered together; a press with the
    // pointer elsewhere looks normal. Disabling changes the colour alone, so a disabled button
    // that is hovered and pressed still moves.
    const Case cases[] = {
        {false, false, true, 0, 0, GVColor(184, 240, 253, 255)},
        {true, false, true, 0, 0, GVColor(184, 240, 253, 255)},
        {true, true, true, 2, -2, GVColor(184, 240, 253, 255)},
        {false, true, true, 0, 0, GVColor(184, 240, 253, 255)},
        {false, false, false, 0, 0, GVColor(196, 196, 196, 255)},
        {true, true, false, 2, -2, GVColor(196, 196, 196, 255)},
    };
    auto* button = Attach<KVRButtonSmall>("SMALL", "OK", 0, 0);
    button->Render();
    // The untouched look is the origin for dx and dy, so the table holds offsets and not
    // positions. at(0) throws if no main text was recorded, where [0] would read past the end.
    const auto normal = MainTexts().at(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hovered << c.pressed << c.enabled);
        SetLook(*button, c.hovered, c.pressed, c.enabled);
        render.ClearCalls();
        button->Render();
        const auto main = MainTexts();
        ASSERT_EQ(1u, main.size());
        EXPECT_FLOAT_EQ(normal.X + c.dx, main[0].X);
        EXPECT_FLOAT_EQ(normal.Y + c.dy, main[0].Y);
        EXPECT_EQ(c.color, main[0].Color);
    }
}

TEST_F(KVRSkinTest, ACaptionPrintsItsPercentSignAndPutsTheFontBack)
{
    GVGUIFont* font = fonts.GetFont("FONT_TEST");
    // A height other than the caption's 28, so a font left at the caption's height would show in
    // the last checks.
    font->SetHeight(13);
    // The percent signs would be read as conversions if the caption were ever passed on as a
    // format string; here they must come out letter for letter in all five passes.
    auto* button = Attach<KVRButtonBig>("BIG", "100% %s %d", 0, 0);
    button->Render();
    ASSERT_EQ(5u, render.Texts().size());
    for (const auto& text : render.Texts())
        EXPECT_EQ("100% %s %d", text.String);
    EXPECT_EQ(13, font->GetHeight());
    EXPECT_EQ(kWhite, render.GetState().CurrentColor);
}

TEST_F(KVRSkinTest, EveryDrawLeavesTheColourOpaqueWhite)
{
    auto* big = Attach<KVRButtonBig>("BIG", "PLAY", 0, 0);
    auto* small = Attach<KVRButtonSmall>("SMALL", "OK", 0, 100);
    auto* arrow = Attach<KVRButtonArrow>("ARROW", "LEFT", 0, 200);
    // The element type is spelled out because the three pointers have different types, from which
    // a plain braced list could not deduce one.
    for (GVGUIWindow* control : std::initializer_list<GVGUIWindow*>{big, small, arrow})
    {
        // No channel is 255, alpha included, so a draw that forgets to set the colour back fails
        // on every part of it.
        render.SetColor(GVColor(1, 2, 3, 4));
        control->Render();
        EXPECT_EQ(kWhite, render.GetState().CurrentColor) << control->GetName();
    }
}

TEST_F(KVRSkinTest, AFontTheManagerLacksLeavesTheCurrentFontToDrawTheCaption)
{
    auto* button = Attach<KVRButtonBig>("BIG", "PLAY", 0, 0);
    button->SetFontName("FONT_NOWHERE");
    // The button's own font name is unknown to the manager, so the caption falls back on whichever
    // font is selected. Once that one is deleted as well, there is nothing left to write with.
    fonts.SelectFont("FONT_TEST");
    button->Render();
    ASSERT_EQ(5u, render.Texts().size());
    EXPECT_EQ("FONT_TEST", render.Texts()[0].Font);

    fonts.DeleteFont("FONT_TEST");
    render.ClearCalls();
    button->Render();
    EXPECT_TRUE(render.Texts().empty());
    EXPECT_EQ(1u, RenderRects(*button, Cached(1, "KVRBTN_BIG_TEX")).size()) << "the picture without its text";
}
}

// A text too long for its room is drawn at the largest height that fits it;
// one that fits keeps its height, and the font its own.
TEST_F(KVRSkinTest, AFittingHeightIsTheLargestAtWhichTheTextStaysInItsRoom)
{
    struct Case
    {
        const char* text;
        int height;
        int room;
    };
    GVGUIFont* font = fonts.GetFont("FONT_TEST");
    // 17 is none of the heights asked for below, so a measuring height left in the font is noticed
    // after the call.
    font->SetHeight(17);
    for (const Case& c : {Case{"SHORT", 16, 200}, Case{"SIXTEEN LETTERS.", 16, 100}, Case{"SIXTEEN LETTERS.", 32, 101},
                          Case{"WWWWWWWWWWWWWWWW", 28, 150}, Case{"A", 20, 0}})
    {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.height) + " in " + std::to_string(c.room));
        const int fitted = KVRSkinDraw::FittingHeight(*font, c.text, c.height, c.room);
        EXPECT_LE(fitted, c.height);
        EXPECT_GE(fitted, 1);
        // Two ways to keep the height: the text fits, or the room is zero or less. "A" at 20 in a
        // room of 0 stays at 20 and is not shrunk towards nothing.
        if (TextWidth("FONT_TEST", c.text, c.height) <= c.room || c.room <= 0)
            EXPECT_EQ(fitted, c.height) << "a text that fits, or no room to fit it to, keeps its height";
        else
        {
            // The two checks bracket the answer: it fits, and one pixel more does not. In this
            // branch the text is too wide at c.height, so fitted + 1 is at most c.height.
            EXPECT_LE(TextWidth("FONT_TEST", c.text, fitted), c.room);
            EXPECT_GT(TextWidth("FONT_TEST", c.text, fitted + 1), c.room) << "one pixel more would not fit";
        }
        EXPECT_EQ(font->GetHeight(), 17);
    }
}
