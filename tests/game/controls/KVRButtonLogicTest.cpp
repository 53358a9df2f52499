// The Logic side panel's level buttons and page selector: the miniature of a
// level, the looks of a level button, the selector's bubbles and numbers at
// rest and mid-turn, which clicks turn a page, how a turn ends, and the
// new-page effect; and the board's level loading framing its button.
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "game/board/KVRField.h"
#include "game/board/KVRGameRules.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRButtonLogicTri.h"
#include "tests/fakes/FakeImageSet.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Texture coordinates of the skin cells. On a sheet of 128 x 64 pixels the hover cell would span
// 52 to 87 across, 35 pixels, the same width as the rectangle it is drawn in.
constexpr KVRSkinCell kHover{0.40625f, 0.4375f, 0.6796875f, 0.984375f};
constexpr KVRSkinCell kFrame{0.0f, 0.21875f, 0.390625f, 1.0f};
constexpr KVRSkinCell kBadge{0.6875f, 0.4375f, 1.0f, 0.984375f};
constexpr KVRSkinCell kBubble{0.0f, 0.1796875f, 0.39453125f, 1.0f};
// The lit bubble is the plain one moved half a sheet to the right.
constexpr KVRSkinCell kBubbleLit{0.5f, 0.1796875f, 0.89453125f, 1.0f};

const GVColor kYellow(255, 255, 0, 255);
const GVColor kGrey(196, 196, 196, 255);
const GVColor kBlack(0, 0, 0, 255);

std::vector<int32_t> EmptyLayout()
{
    // One entry for each of the 10 x 10 board positions, with -1 for no crystal.
    return std::vector<int32_t>(100, -1);
}

// ---------------------------------------------------------------------------
// The level button.

class KVRButtonLogicSmallTest : public ControlsTest
{
protected:
    KVRButtonLogicSmall* MakeButton(const std::string& id = "DLG_GAMEMENULOGIC_SMALLBTN1")
    {
        return Attach<KVRButtonLogicSmall>(id, "", 60, 80);
    }

    static const RecordingRenderTexture* Preview(const KVRButtonLogicSmall& button)
    {
        // Gives null both when there is no miniature and when the texture is not a recording one,
        // so callers assert on it before reading pixels.
        return dynamic_cast<const RecordingRenderTexture*>(button.GetPreview());
    }

    std::unique_ptr<GVImage> Background()
    {
        // Loads the picture the miniature is painted on, to compare untouched pixels with. The
        // caller owns the image.
        return std::unique_ptr<GVImage>(GetImageCodecManager()->LoadImage("gui\\btn_logic1_back.tga"));
    }

    static GVColor Colour(const GVImage& image, int x, int y)
    {
        const GVRGB rgb = image.GetPixel(x, y);
        // A picture without an alpha channel counts as opaque, which makes its colours comparable
        // with the texture's.
        return GVColor(rgb.R, rgb.G, rgb.B, image.GetFormat() == GV_IMAGE_FORMAT_RGBA ? image.GetAlpha(x, y) : 255);
    }
};

TEST_F(KVRButtonLogicSmallTest, APreviewPutsEachCrystalInItsBlockOnTheBackground)
{
    UseScreen(1024, 768);
    auto* button = MakeButton();
    std::vector<int32_t> layout = EmptyLayout();
    struct Block
    {
        int row, column, type;
        GVColor colour;
    };
    const Block blocks[] = {
        {0, 0, 0, GVColor(95, 179, 237, 255)}, {0, 9, 7, GVColor(255, 255, 255, 255)},
        {9, 0, 5, GVColor(247, 0, 37, 255)},   {9, 9, 3, GVColor(77, 213, 45, 255)},
        {4, 5, 6, GVColor(126, 0, 117, 255)},  {5, 5, 1, GVColor(131, 63, 23, 255)},
        {2, 3, 2, GVColor(49, 45, 28, 255)},   {7, 1, 4, GVColor(217, 116, 31, 255)},
    };
    for (const Block& b : blocks)
        layout[static_cast<size_t>(b.row * 10 + b.column)] = b.type;
    // Not crystal types: their blocks stay empty.
    layout[15] = 8;
    // Indices 15 and 16 are row 1, columns 5 and 6. Their blocks would start at x = 16 and x = 19,
    // and the points (16, 27) and (19, 26) checked at the end lie in them.
    layout[16] = -2;
    button->SetPreview(layout.data());

    const RecordingRenderTexture* preview = Preview(*button);
    ASSERT_NE(nullptr, preview);
    const auto background = Background();
    ASSERT_NE(nullptr, background);
    // A crystal covers 2 x 2 pixels in a grid of 3, which leaves one pixel of background between
    // neighbours. Row 4, column 5 covers x 16 and 17 and y 18 and 17; y falls as the row number
    // grows, so row 0 is at the top.
    for (const Block& b : blocks)
        for (int x : {3 * b.column + 1, 3 * b.column + 2})
            for (int y : {30 - 3 * b.row, 29 - 3 * b.row})
                EXPECT_EQ(b.colour, preview->PixelAt(x, y)) << "row " << b.row << " column " << b.column;
    // Between blocks, and the skipped entries of row 1.
    for (const GVPoint p : {GVPoint{3, 30}, GVPoint{1, 28}, GVPoint{0, 0}, GVPoint{31, 31}, GVPoint{16, 27},
                            GVPoint{19, 26}})
        EXPECT_EQ(Colour(*background, p.x, p.y), preview->PixelAt(p.x, p.y)) << p.x << ", " << p.y;
}

TEST_F(KVRButtonLogicSmallTest, AnEmptyLayoutGivesTheBackgroundItself)
{
    UseScreen(1024, 768);
    auto* button = MakeButton();
    const std::vector<int32_t> layout = EmptyLayout();
    button->SetPreview(layout.data());
    const RecordingRenderTexture* preview = Preview(*button);
    ASSERT_NE(nullptr, preview);
    const auto background = Background();
    ASSERT_NE(nullptr, background);
    const GVMipLevel* level = background->GetLevel(0);
    // Equal widths are required before the pixels are compared one by one.
    ASSERT_EQ(level->Width, preview->Levels()[0].Width);
    // Differences are counted, so a wrong picture gives one failure instead of one for each pixel.
    int differing = 0;
    for (int y = 0; y < level->Height; ++y)
        for (int x = 0; x < level->Width; ++x)
            differing += !(Colour(*background, x, y) == preview->PixelAt(x, y));
    EXPECT_EQ(0, differing);
}

TEST_F(KVRButtonLogicSmallTest, PreviewsAreSharpAtTheDesignWidthAndFilteredElsewhere)
{
    struct Case
    {
        int width, height, minFilter, magFilter;
    };
    // Sharp filtering belongs to a width of exactly 1024; both the smaller and the larger window
    // get linear filtering.
    const Case cases[] = {{1024, 768, GV_TEXTURE_FILTER_NEAREST, GV_TEXTURE_FILTER_NEAREST},
                          {800, 600, GV_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST, GV_TEXTURE_FILTER_LINEAR},
                          {1280, 1024, GV_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST, GV_TEXTURE_FILTER_LINEAR}};
    auto* button = MakeButton();
    const std::vector<int32_t> layout = EmptyLayout();
    // Holds the number of live textures after the first miniature, with -1 for not yet taken. A
    // later miniature that failed to release the one before would raise the count.
    int live = -1;
    for (const Case& c : cases)
    {
        UseScreen(c.width, c.height);
        button->SetPreview(layout.data());
        ASSERT_NE(nullptr, Preview(*button));
        const GVTextureParams& params = Preview(*button)->Params();
        EXPECT_EQ(c.minFilter, params.MinFilter) << c.width;
        EXPECT_EQ(c.magFilter, params.MagFilter) << c.width;
        EXPECT_EQ(GV_TEXTURE_WRAP_REPEAT, params.WrapS);
        EXPECT_EQ(1, params.Mipmaps);
        // Each new miniature replaces the one before.
        if (live < 0)
            live = render.LiveTextureCount();
        EXPECT_EQ(live, render.LiveTextureCount());
    }
}

TEST_F(KVRButtonLogicSmallTest, WithoutAUsableBackgroundOrTextureThereIsNoPreview)
{
    UseScreen(1024, 768);
    auto* button = MakeButton();
    const std::vector<int32_t> layout = EmptyLayout();
    // Starts with a miniature in place, so the null layout has something to clear.
    button->SetPreview(layout.data());
    ASSERT_NE(nullptr, button->GetPreview());

    button->SetPreview(nullptr);
    EXPECT_EQ(nullptr, button->GetPreview()) << "no layout";

    struct Case
    {
        const char* name;
        int format, width, height;
        bool preview;
    };
    // A format of 0 adds no picture at all. The background has to be in colour and wide enough: 16
    // pixels are refused, while 32 x 64 is accepted although it is taller than needed.
    const Case cases[] = {
        {"missing", 0, 0, 0, false},           {"grey", GV_IMAGE_FORMAT_GREY, 32, 32, false},
        {"too narrow", GV_IMAGE_FORMAT_RGB, 16, 32, false}, {"colour", GV_IMAGE_FORMAT_RGB, 32, 32, true},
        {"with alpha", GV_IMAGE_FORMAT_RGBA, 32, 64, true},
    };
    for (const Case& c : cases)
    {
        // Lives for one case, so a picture added for one is not found by the next.
        FakeImageSet pictures;
        if (c.format)
            pictures.Add("gui\\btn_logic1_back.tga", c.format, c.width, c.height, GVColor(10, 20, 30, 255));
        button->SetPreview(layout.data());
        EXPECT_EQ(c.preview, button->GetPreview() != nullptr) << c.name;
    }

    // The last case left a miniature behind, so a null result here also shows that the old one is
    // dropped when the new texture can't be made.
    render.FailTextures = true;
    button->SetPreview(layout.data());
    EXPECT_EQ(nullptr, button->GetPreview()) << "texture refused";
}

TEST_F(KVRButtonLogicSmallTest, EachMarkDrawsItsCellAroundTheButton)
{
    struct Case
    {
        const char* name;
        int width, height;
        bool hovered, current, solved;
        // Cells drawn with the skin, in order, each with its rectangle.
        std::vector<std::pair<KVRSkinCell, std::vector<int>>> cells;
    };
    // Offsets are scaled and their fraction dropped towards zero. At 800 x 600 the factor is
    // 0.78125: the 35 pixel hover cell becomes 27, the frame's -8 becomes -6 and its 42 becomes
    // 32.
    const int x = 60, y = 80;
    const Case cases[] = {
        {"plain", 1024, 768, false, false, false, {}},
        {"hovered", 1024, 768, true, false, false, {{kHover, {x, y, x + 35, y + 35}}}},
        {"current and solved",
         1024,
         768,
         false,
         true,
         true,
         {{kFrame, {x - 8, y - 8, x + 42, y + 42}}, {kBadge, {x - 3, y, x + 40, y + 35}}}},
        {"all at 800 x 600",
         800,
         600,
         true,
         true,
         true,
         {{kHover, {x, y, x + 27, y + 27}}, {kFrame, {x - 6, y - 6, x + 32, y + 32}}, {kBadge, {x - 2, y, x + 31, y + 27}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseScreen(c.width, c.height);
        auto* button = MakeButton();
        SetLook(*button, c.hovered, false, true);
        button->SetCurrent(c.current);
        button->SetSolved(c.solved);
        // Drawn once beforehand because the next line looks the skin up before RenderRects draws.
        // Without this the cache might not hold the skin yet and the lookup would give null.
        button->Render();
        const auto rects = RenderRects(*button, Cached(1, "KVRBTN_LOGICSMALL_TEX"));
        ASSERT_EQ(c.cells.size(), rects.size());
        for (size_t i = 0; i < rects.size(); ++i)
        {
            EXPECT_TRUE(SameCell(c.cells[i].first, CellOf(rects[i])));
            EXPECT_EQ(c.cells[i].second, RectOf(rects[i]));
        }
        // The draw has to hand the colour back as opaque white, or the controls drawn after it
        // would be tinted.
        EXPECT_EQ(GVColor(255, 255, 255, 255), render.GetState().CurrentColor);
        // Frees the id, which the next case uses again for its own button.
        gui.DestroyWindow("DLG_GAMEMENULOGIC_SMALLBTN1");
    }
}

TEST_F(KVRButtonLogicSmallTest, ThePreviewLiesInsideTheButtonBetweenHoverAndFrame)
{
    UseScreen(1024, 768);
    auto* button = MakeButton();
    const std::vector<int32_t> layout = EmptyLayout();
    button->SetPreview(layout.data());
    SetLook(*button, true, true, true);
    button->SetCurrent(1);
    // The first draw may load the skin. Clearing the record after it leaves the calls of a single
    // complete draw to put in order.
    button->Render();
    render.ClearCalls();
    button->Render();
    std::vector<std::string> order;
    for (const auto& call : render.DrawCalls())
    {
        // The miniature is drawn as a whole texture with the plain rectangle call, while skin
        // cells go through the one with texture coordinates. That difference tells them apart
        // here.
        if (call.Slot == GV_RS_DRAW_TEXTURED_RECT)
        {
            EXPECT_EQ(button->GetPreview(), call.Texture);
            // The miniature is 32 x 32 pixels, set 2 to the right and 1 up in y from the button's
            // corner at (60, 80).
            EXPECT_EQ((std::vector<int>{62, 81, 94, 113}), std::vector<int>(call.Ints.begin(), call.Ints.begin() + 4));
            order.push_back("preview");
        }
        else
        {
            order.push_back(SameCell(kHover, CellOf(call)) ? "hover" : "frame");
        }
    }
    // Pressed shows nothing of its own.
    EXPECT_EQ((std::vector<std::string>{"hover", "preview", "frame"}), order);
}

TEST_F(KVRButtonLogicSmallTest, ReleaseClearsTheMarksAndTheMiniature)
{
    UseScreen(1024, 768);
    auto* button = MakeButton();
    const std::vector<int32_t> layout = EmptyLayout();
    button->SetPreview(layout.data());
    button->SetCurrent(1);
    button->SetSolved(1);
    const int live = render.LiveTextureCount();
    button->Release();
    EXPECT_EQ(0, button->GetCurrent());
    EXPECT_EQ(0, button->GetSolved());
    EXPECT_EQ(nullptr, button->GetPreview());
    // One texture goes, the miniature. The skin belongs to the world's cache and stays.
    EXPECT_EQ(live - 1, render.LiveTextureCount());

    button->Show();
    button->Hide();
    // The button is hidden by now, so a draw must leave no calls at all.
    render.ClearCalls();
    button->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
}

TEST_F(KVRButtonLogicSmallTest, LoadingALogicLevelFramesItsButtonOnly)
{
    UseScreen(1024, 768);
    KVRButtonLogicSmall* buttons[4] = {};
    for (int i = 0; i < 4; ++i)
        buttons[i] = MakeButton("DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(i + 1));
    // Another kind of window under the fifth id has no frame to switch.
    gui.CreateWindow(GV_GUI_BUTTON, "DLG_GAMEMENULOGIC_SMALLBTN5", "", 0, 0, 37, 37, nullptr, 0);
    // The first button starts out framed, so loading has to clear the old frame as well as set the
    // new one.
    buttons[0]->SetCurrent(1);

    // A board of the test's own, with its mode and rules set by hand. The world points at it while
    // the level loads.
    KVRField board;
    world->field = &board;
    world->gameMode = KVR_MODE_LOGIC;
    board.rules = KVRGameRules::ForMode(KVR_MODE_LOGIC, 0);
    for (int i = 1; i <= 10; ++i)
    {
        // Sixteen characters are enough: the longest name, logic_010, takes nine and the closing
        // zero.
        char name[16];
        std::snprintf(name, sizeof name, "logic_%03d", i);
        world->levelLists[KVR_MODE_LOGIC].push_back(name);
    }
    // Number 7 frames the third button, which fits five buttons to a page counted from zero: 7 mod
    // 5 is 2.
    ASSERT_EQ(1, board.LoadLevelNumber(7));
    // The world outlives this local board, so its pointer is cleared before the board goes out of
    // scope.
    world->field = nullptr;
    EXPECT_EQ((std::vector<int>{0, 0, 1, 0}), (std::vector<int>{buttons[0]->GetCurrent(), buttons[1]->GetCurrent(),
                                                                 buttons[2]->GetCurrent(), buttons[3]->GetCurrent()}));
}

// ---------------------------------------------------------------------------
// The page selector.

constexpr int kTriX = 700;
// The selector's corner on the screen. The window is 1024 x 768, where the interface factors are
// 1, so offsets inside the selector are plain pixels.
constexpr int kTriY = 200;

class KVRButtonLogicTriTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // A skip in the base SetUp returns from that function only. Going on without the data
        // would fail on the font instead of skipping.
        if (IsSkipped())
            return;
        ASSERT_TRUE(data.LoadFont("FONT_BASE_1", "font_base_1.tga"));
        // The selector reads the new-page flag from the current profile, so the world gets one.
        world->profiles.push_back(KVRProfile{});
        world->currentProfile = 0;
        UseScreen(1024, 768);
        tri = Attach<KVRButtonLogicTri>("DLG_GAMEMENULOGIC2_BUTTONTRI", "", kTriX, kTriY);
        // The lambda captures nothing and can reach pageChanges because that is static. It records
        // whether the window was null and the two numbers passed.
        tri->SetPageCallback([](GVGUIWindow* window, int a, int b) {
            pageChanges.push_back({window == nullptr, a, b});
            return 0;
        });
        // Static storage outlives a single test, so reports left by the previous one are dropped.
        pageChanges.clear();
        tri->Render();
    }

    // Takes the page counted from 1, as the bubbles show it, while the selector counts from 0.
    // Pages(2, 3, 10) selects index 1 with three of ten pages unlocked.
    void Pages(int page, int unlocked, int total)
    {
        tri->SetPageMax(total);
        tri->SetPageCount(unlocked);
        tri->SetPage(page - 1);
    }

    // Draws the selector again without moving the clock; a running turn goes
    // on by the last frame's time, as it would in a second draw of a frame.
    void Redraw()
    {
        render.ClearCalls();
        tri->Render();
    }

    // The bubbles of the last draw: rectangle, cell and alpha, in order.
    struct Drawn
    {
        std::vector<int> rect;
        KVRSkinCell cell;
        int alpha;
    };
    std::vector<Drawn> Bubbles()
    {
        std::vector<Drawn> drawn;
        // Text glyphs are drawn as textured rectangles too, so the bubbles are picked out by the
        // skin's texture.
        for (const auto& call : render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV))
            if (call.Texture == Cached(1, "KVRBTN_LOGICTRI_TEX"))
                drawn.push_back(Drawn{RectOf(call), CellOf(call), call.CurrentColor.A});
        return drawn;
    }

    // The numbers of the last draw: text, fill colour and height of each main
    // pass (the black passes left out), in order.
    struct Number
    {
        std::string text;
        GVColor fill;
        int height;
        // Lets whole vectors of numbers be compared; PrintTo below makes a failed comparison
        // readable.
        bool operator==(const Number&) const = default;
        friend void PrintTo(const Number& n, std::ostream* os)
        {
            *os << "\"" << n.text << "\" (" << int(n.fill.R) << ", " << int(n.fill.G) << ", " << int(n.fill.B)
                << ") at " << n.height;
        }
    };
    std::vector<Number> Numbers() const
    {
        std::vector<Number> numbers;
        for (const auto& text : render.Texts())
            if (!(text.Color == kBlack))
                numbers.push_back(Number{text.String, text.Color, text.Height});
        return numbers;
    }

    // One frame: the world's clock moves on and the selector is drawn.
    void DrawnFrame(uint32_t ms)
    {
        // The clock moves before the draw because the selector advances its turn while drawing, by
        // the length of the last frame.
        Frame(ms);
        render.ClearCalls();
        tri->Render();
    }

    void ClickAt(int designX, int designY)
    {
        MoveTo(kTriX + designX, kTriY + designY);
        Click();
    }

    static GVColor Alpha(int a) { return GVColor(255, 255, 255, static_cast<uint8_t>(a)); }

    KVRButtonLogicTri* tri = nullptr;
    static std::vector<std::vector<int>> pageChanges;

    // Screen rectangles of the three places at 1024 x 768.
    const std::vector<int> L{kTriX, kTriY + 5, kTriX + 60, kTriY + 65};
    // The middle bubble is 95 pixels across and the side ones 60. They overlap a little: the left
    // one ends at 60 and the middle begins at 58.
    const std::vector<int> M{kTriX + 58, kTriY, kTriX + 153, kTriY + 95};
    const std::vector<int> R{kTriX + 147, kTriY + 5, kTriX + 207, kTriY + 65};
};

std::vector<std::vector<int>> KVRButtonLogicTriTest::pageChanges;

TEST_F(KVRButtonLogicTriTest, AtRestTheBubblesNameTheNeighbouringPages)
{
    struct Case
    {
        const char* name;
        int page, unlocked, total;
        std::vector<std::vector<int>> bubbles;
        std::vector<Number> numbers;
    };
    // Bubbles are listed from left to right, but the numbers start with the current page, followed
    // by left and right. Page 4 is grey because three pages are unlocked; the first and last pages
    // lack the neighbour that doesn't exist.
    const Case cases[] = {
        {"first page", 1, 3, 10, {M, R}, {{"1", kYellow, 42}, {"2", kYellow, 32}}},
        {"middle page", 2, 3, 10, {L, M, R}, {{"2", kYellow, 42}, {"1", kYellow, 32}, {"3", kYellow, 32}}},
        {"last unlocked page", 3, 3, 10, {L, M, R}, {{"3", kYellow, 42}, {"2", kYellow, 32}, {"4", kGrey, 32}}},
        {"last page", 10, 10, 10, {L, M}, {{"10", kYellow, 42}, {"9", kYellow, 32}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pages(c.page, c.unlocked, c.total);
        Redraw();
        const auto bubbles = Bubbles();
        ASSERT_EQ(c.bubbles.size(), bubbles.size());
        for (size_t i = 0; i < bubbles.size(); ++i)
        {
            EXPECT_EQ(c.bubbles[i], bubbles[i].rect);
            EXPECT_TRUE(SameCell(kBubble, bubbles[i].cell));
            EXPECT_EQ(255, bubbles[i].alpha);
        }
        EXPECT_EQ(c.numbers, Numbers());
        // Four black passes under every number.
        EXPECT_EQ(5 * c.numbers.size(), render.Texts().size());
        // Four black passes and the coloured one make five texts per number. The colour must be
        // white again after them.
        EXPECT_EQ(GVColor(255, 255, 255, 255), render.GetState().CurrentColor);
    }
}

TEST_F(KVRButtonLogicTriTest, ASideBubbleLightsUnderThePointerAndSinksWhileHeld)
{
    Pages(2, 3, 10);
    // A point inside the left bubble, which spans 0 to 60 across and 5 to 65 in height.
    MoveTo(kTriX + 30, kTriY + 35);
    Redraw();
    auto bubbles = Bubbles();
    ASSERT_EQ(3u, bubbles.size());
    EXPECT_TRUE(SameCell(kBubbleLit, bubbles[0].cell));
    EXPECT_EQ(L, bubbles[0].rect);
    EXPECT_TRUE(SameCell(kBubble, bubbles[2].cell));

    input.Press(1);
    Process();
    Redraw();
    bubbles = Bubbles();
    // While the button is held, the whole rectangle shifts by 2 in x and -2 in y and keeps its
    // size.
    EXPECT_EQ((std::vector<int>{L[0] + 2, L[1] - 2, L[2] + 2, L[3] - 2}), bubbles[0].rect);
    // The release turns back a page; let the turn end.
    input.ReleaseButton(1);
    Process();
    // A turn is still running after the release and would disturb the next setup, so frames are
    // drawn until it ends.
    while (tri->IsTurningBack())
        DrawnFrame(100);

    // The right bubble lights only while its page is unlocked.
    Pages(2, 3, 10);
    MoveTo(kTriX + 180, kTriY + 35);
    Redraw();
    EXPECT_TRUE(SameCell(kBubbleLit, Bubbles()[2].cell));
    // Page 4 exists but is locked. The bubble stays visible and no longer lights, although the
    // pointer has not moved.
    Pages(3, 3, 10);
    Redraw();
    EXPECT_TRUE(SameCell(kBubble, Bubbles()[2].cell));
}

TEST_F(KVRButtonLogicTriTest, OnlyAClickOnABubbleWithAPageBehindItTurns)
{
    // Static so the lambda can count without capturing; it is set back to zero for each case.
    static int clicks = 0;
    tri->SetCallback([](GVGUIWindow*, int, int) {
        ++clicks;
        return 0;
    });
    struct Case
    {
        const char* name;
        int page, unlocked, total;
        int x, y;
        bool back, forward;
    };
    const Case cases[] = {
        {"left on the first page", 1, 3, 10, 30, 35, false, false},
        {"left on the second page", 2, 3, 10, 30, 35, true, false},
        {"right on the first page", 1, 3, 10, 180, 35, false, true},
        {"right on the last unlocked page", 3, 3, 10, 180, 35, false, false},
        {"right on the last page", 10, 10, 10, 180, 35, false, false},
        {"the middle", 2, 3, 10, 100, 50, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Pages(c.page, c.unlocked, c.total);
        ClickAt(c.x, c.y);
        EXPECT_EQ(c.back, tri->IsTurningBack() != 0);
        EXPECT_EQ(c.forward, tri->IsTurningForward() != 0);
        // The ordinary click callback runs once in every case, whether or not the click turns a
        // page.
        EXPECT_EQ(1, clicks);
        // Let the turn end before the next case.
        while (tri->IsTurningBack() || tri->IsTurningForward())
            DrawnFrame(100);
    }
}

TEST_F(KVRButtonLogicTriTest, ATurnEndsAfterHalfASecondOnTheNextPageAndReports)
{
    struct Case
    {
        const char* name;
        int page, clickX, pageAfter;
    };
    const Case cases[] = {{"forward", 1, 180, 2}, {"back", 2, 30, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pages(c.page, 3, 10);
        pageChanges.clear();
        ClickAt(c.clickX, 35);
        // Four frames of 125 ms add up to exactly 0.5, since 0.125 has no rounding in binary. The
        // turn ends when the time passes half a second, not when it reaches it, so one more
        // millisecond decides.
        for (int i = 0; i < 4; ++i)
            DrawnFrame(125);
        // Exactly half a second: still turning.
        EXPECT_EQ(c.page - 1, tri->GetPage());
        EXPECT_TRUE(pageChanges.empty());
        // A click during the turn is ignored.
        ClickAt(c.clickX, 35);
        DrawnFrame(1);
        EXPECT_EQ(c.pageAfter - 1, tri->GetPage());
        EXPECT_FALSE(tri->IsTurningBack() || tri->IsTurningForward());
        // A single report with a null window and two zeros. A second one would mean that the click
        // made during the turn had counted.
        EXPECT_EQ((std::vector<std::vector<int>>{{1, 0, 0}}), pageChanges);
    }
}

TEST_F(KVRButtonLogicTriTest, AHiddenSelectorDoesNotTurn)
{
    Pages(1, 3, 10);
    tri->NextPage();
    tri->Hide();
    // A full second passes, twice the length of a turn. The turn advances in the draw, and a
    // hidden selector draws nothing, so its time stays at 0 and it resumes once shown.
    for (int i = 0; i < 10; ++i)
        DrawnFrame(100);
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_EQ(0.0f, tri->GetTurnTime());
    tri->Show();
    DrawnFrame(100);
    EXPECT_TRUE(tri->IsTurningForward());
}

TEST_F(KVRButtonLogicTriTest, MidwayThroughAForwardTurnTheBubblesSlideAndFade)
{
    Pages(2, 5, 10);
    tri->NextPage();
    // A quarter of the turn. The arriving 4 has 32 * 0.25 = 8 of its height and the leaving 1 has
    // 24. The 2 shrinks from 42 towards 32 and the 3 grows the other way: 39.5 and 34.5, with the
    // fraction dropped.
    DrawnFrame(125);
    // At an eighth of a second the leaving number still shows.
    EXPECT_EQ((std::vector<Number>{{"4", kYellow, 8}, {"1", kYellow, 24}, {"2", kYellow, 39}, {"3", kYellow, 34}}),
              Numbers());
    DrawnFrame(125);
    const auto bubbles = Bubbles();
    ASSERT_EQ(4u, bubbles.size());
    // Arriving on the right, leaving on the left, then the middle travelling
    // to the left and the right one to the middle, half way.
    EXPECT_EQ(R, bubbles[0].rect);
    // Half way, 255 * 0.5 is cut to 127, and the leaving bubble gets the rest, 128, so the two
    // always add up to full strength here.
    EXPECT_EQ(127, bubbles[0].alpha);
    EXPECT_EQ(L, bubbles[1].rect);
    EXPECT_EQ(128, bubbles[1].alpha);
    // Each edge is the mean of its start and end with the fraction dropped. From the middle to the
    // left place, the left edge is (58 + 0) / 2 = 29 and the right edge (153 + 60) / 2 = 106.
    EXPECT_EQ((std::vector<int>{kTriX + 29, kTriY + 2, kTriX + 106, kTriY + 80}), bubbles[2].rect);
    EXPECT_EQ(255, bubbles[2].alpha);
    EXPECT_EQ((std::vector<int>{kTriX + 102, kTriY + 2, kTriX + 180, kTriY + 80}), bubbles[3].rect);
    // At a quarter second the leaving number is gone; the page's own number
    // shrinks as the next one grows.
    EXPECT_EQ((std::vector<Number>{{"4", kYellow, 16}, {"2", kYellow, 37}, {"3", kYellow, 37}}), Numbers());
}

TEST_F(KVRButtonLogicTriTest, TurnsAtTheEndsBringNoPageThatDoesNotExist)
{
    // Forward from the last page but one: nothing arrives on the right.
    Pages(9, 10, 10);
    tri->NextPage();
    DrawnFrame(200);
    // A turn between inner pages shows four bubbles; with no page 11 to arrive, three are left.
    EXPECT_EQ(3u, Bubbles().size());
    for (const Number& number : Numbers())
        EXPECT_NE("11", number.text);
    while (tri->IsTurningForward())
        DrawnFrame(100);
    // Index 9 is page 10, the last.
    EXPECT_EQ(9, tri->GetPage());

    // Back from the second page: nothing arrives on the left; it ends on page 1.
    Pages(2, 3, 10);
    ClickAt(30, 35);
    DrawnFrame(125);
    const auto bubbles = Bubbles();
    ASSERT_EQ(3u, bubbles.size());
    EXPECT_EQ(R, bubbles[0].rect);
    // After a quarter of the turn the leaving bubble has 255 - 63 = 192, where 63 is 255 * 0.25
    // cut to a whole number.
    EXPECT_EQ(192, bubbles[0].alpha);
    EXPECT_EQ((std::vector<Number>{{"3", kYellow, 24}, {"2", kYellow, 39}, {"1", kYellow, 34}}), Numbers());
    while (tri->IsTurningBack())
        DrawnFrame(100);
    EXPECT_EQ(0, tri->GetPage());
}

TEST_F(KVRButtonLogicTriTest, AForwardTurnReplacesABackwardOne)
{
    Pages(2, 3, 10);
    ClickAt(30, 35);
    ASSERT_TRUE(tri->IsTurningBack());
    DrawnFrame(100);
    // Starts from a backward turn that has already run for 100 ms. The new turn must take its
    // place and begin at time 0 instead of carrying on from there.
    tri->NextPage();
    EXPECT_TRUE(tri->IsTurningForward());
    EXPECT_FALSE(tri->IsTurningBack());
    EXPECT_EQ(0.0f, tri->GetTurnTime());
    while (tri->IsTurningForward())
        DrawnFrame(100);
    // Index 2 is page 3, one forward from page 2, so the abandoned backward turn changed no page.
    EXPECT_EQ(2, tri->GetPage());
}

class KVRButtonLogicTriEffectTest : public KVRButtonLogicTriTest
{
protected:
    void SetUp() override
    {
        KVRButtonLogicTriTest::SetUp();
        // The base class may have skipped, and its return does not stop this function.
        if (IsSkipped())
            return;
        // Keeps the real effect file in memory. A test decides with WriteEffect whether and when
        // the selector can find it.
        std::ifstream in(std::string(KELVARA_DATA_DIR) + "/ps/PS_LOGIC_PAGENEW", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        effectFile = bytes.str();
        ASSERT_FALSE(effectFile.empty());
    }

    void WriteEffect() { log.Directory().WriteFile("Data/ps/PS_LOGIC_PAGENEW", effectFile); }

    int ErrorsLogged() const
    {
        const std::string page = log.Page();
        const std::string line = "Can't load particle system for KVRButtonLogicTri";
        int n = 0;
        // Searching on from one character past the last match finds each logged line once and
        // stops at npos.
        for (size_t at = page.find(line); at != std::string::npos; at = page.find(line, at + 1))
            ++n;
        return n;
    }

    KVRProfile& Profile() { return world->profiles[0]; }

    LogCapture log;
    std::string effectFile;
};

TEST_F(KVRButtonLogicTriEffectTest, TheNewPageEffectPlaysAtItsPointWhileTheFlagIsSet)
{
    WriteEffect();
    Pages(1, 3, 10);
    DrawnFrame(20);
    // The file is there but the flag is not set, so nothing may be loaded yet.
    EXPECT_EQ(nullptr, tri->GetEffect());

    Profile().logicNewPage = 1;
    DrawnFrame(20);
    GVParticleSystem* effect = tri->GetEffect();
    ASSERT_NE(nullptr, effect);
    // Owned by the selector, not by the particle manager.
    EXPECT_TRUE(GetParticleManager()->Systems().empty());
    GVVector2 from, to;
    // The smallest and largest start positions are equal, so particles start at one point: (970,
    // 244) on a 1024 x 768 screen, given as fractions of its size.
    effect->Emitters().front()->GetStartMin(&from);
    effect->Emitters().front()->GetStartMax(&to);
    EXPECT_FLOAT_EQ(970.0f / 1024.0f, from.x);
    EXPECT_FLOAT_EQ(244.0f / 768.0f, from.y);
    EXPECT_FLOAT_EQ(from.x, to.x);
    EXPECT_FLOAT_EQ(from.y, to.y);
    DrawnFrame(20);
    // The same object after another frame: a set flag must not load the effect again each time.
    EXPECT_EQ(effect, tri->GetEffect());

    // Cleared: emission stops and the effect goes once its particles are gone.
    Profile().logicNewPage = 0;
    DrawnFrame(20);
    EXPECT_EQ(0.0f, effect->GetLifetime());
    // Up to 100 frames of 50 ms give the last particles five seconds to die. The effect pointer is
    // not used after this loop, as the selector has let go of it.
    for (int i = 0; i < 100 && tri->GetEffect(); ++i)
        DrawnFrame(50);
    EXPECT_EQ(nullptr, tri->GetEffect());
}

TEST_F(KVRButtonLogicTriEffectTest, NoEffectOnTheLastPagesOrWithoutAProfile)
{
    WriteEffect();
    Profile().logicNewPage = 1;
    // The flag is set and the file is present, so the page alone keeps the effect away: page 9 of
    // 10 is already too near the end.
    Pages(9, 10, 10);
    DrawnFrame(20);
    EXPECT_EQ(nullptr, tri->GetEffect());

    Pages(1, 3, 10);
    // With no current profile there is no flag to read, and the draw has to cope with the index
    // -1.
    world->currentProfile = -1;
    DrawnFrame(20);
    EXPECT_EQ(nullptr, tri->GetEffect());
}

TEST_F(KVRButtonLogicTriEffectTest, AMissingEffectIsLoggedOnceUntilTheFlagClears)
{
    Pages(1, 3, 10);
    Profile().logicNewPage = 1;
    // Five frames ask for the missing effect, but the failure is remembered and logged once.
    for (int i = 0; i < 5; ++i)
        DrawnFrame(20);
    EXPECT_EQ(nullptr, tri->GetEffect());
    EXPECT_EQ(1, ErrorsLogged());

    // Tried again only after the flag was seen clear.
    WriteEffect();
    // The file exists by now, yet the remembered failure still holds the load back.
    DrawnFrame(20);
    EXPECT_EQ(nullptr, tri->GetEffect());
    Profile().logicNewPage = 0;
    // The flag has to be clear during a draw, because that is when the selector looks at it.
    // Clearing and setting it between two draws would go unnoticed.
    DrawnFrame(20);
    Profile().logicNewPage = 1;
    DrawnFrame(20);
    EXPECT_NE(nullptr, tri->GetEffect());
    EXPECT_EQ(1, ErrorsLogged());
}

TEST_F(KVRButtonLogicTriEffectTest, ReleaseDropsTheEffectAndTheTurn)
{
    WriteEffect();
    Pages(2, 3, 10);
    Profile().logicNewPage = 1;
    // A turn and an effect run together, so Release has both to drop.
    tri->NextPage();
    DrawnFrame(20);
    ASSERT_NE(nullptr, tri->GetEffect());
    tri->Release();
    EXPECT_EQ(nullptr, tri->GetEffect());
    EXPECT_FALSE(tri->IsTurningForward());
}
}
