// The push buttons' looks: which cell of which picture each state shows, the
// default sizes, and the buttons that carry game knowledge.
#include "engine/media/GVParticleEffectFile.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVGUIFont.h"
#include "game/board/KVRField.h"
#include "game/board/KVRIBonusButton.h"
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonBig.h"
#include "game/controls/KVRButtonBonus.h"
#include "game/controls/KVRButtonBonus2.h"
#include "game/controls/KVRButtonGameLogicMenu.h"
#include "game/controls/KVRButtonGameMenuHint.h"
#include "game/controls/KVRButtonGameType.h"
#include "game/controls/KVRButtonMap.h"
#include "game/controls/KVRButtonSmall.h"
#include "tests/fakes/TempWorkingDirectory.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <functional>
#include <memory>

namespace
{
using Row = KVRSkinCell;

// One row of the table below. The button is made by a stored function rather than held here,
// because the table is built before any fixture exists; each row gets a fresh button when the test
// reaches it.
struct LookCase
{
    const char* name;
    // Attaches the button and sets its picture style.
    std::function<GVGUIButton*(ControlsTest&)> make;
    // Key of the cached picture the button must draw with, looked up under the same first
    // argument, 1, that the loading calls use.
    const char* id;
    // Passed to SetLook as they stand, so a row may combine flags that pull different ways, such
    // as pressed without hovered.
    bool hovered, pressed, enabled;
    KVRSkinCell cell;
};

class KVRButtonsTest : public ControlsTest
{
public:
    // Selects profile 0 and gives it a single bonus 1. The panel bonus rows depend on this: bonus
    // 1 can show its hover and held cells, while bonus 0 stays on the empty one.
    KVRButtonsTest()
    {
        world->profiles.resize(1);
        world->currentProfile = 0;
        world->profiles[0].bonusCounts[1] = 1;
    }

    // Attaches under the fixed name "BTN" at 40, 30. Tests that make several buttons destroy "BTN"
    // before the next Make, and the expected rectangles and pointer positions are worked out from
    // this corner.
    template <typename T>
    T* Make()
    {
        return Attach<T>("BTN", "CAPTION", 40, 30);
    }

    // The one textured rectangle the button draws with the cached key.
    KVRSkinCell DrawnCell(GVGUIWindow& button, const char* key)
    {
        // This draws the button again, which matters for buttons that change with each drawn
        // frame.
        const auto rects = RenderRects(button, 1, key);
        EXPECT_EQ(1u, rects.size()) << key;
        // An assertion that returns early cannot be used in a function with a result, so an empty
        // list yields a cell of -1 values instead. It lies outside the 0 to 1 range of the
        // expected cells, so the caller's comparison fails too and rects[0] is not read.
        return rects.empty() ? KVRSkinCell(-1, -1, -1, -1) : CellOf(rects[0]);
    }
};

// Factory for buttons that need no setup beyond Make. The downcast is valid only when the fixture
// passed in is a KVRButtonsTest, which holds for the tests in this document that call these
// functions.
template <typename T>
std::function<GVGUIButton*(ControlsTest&)> Plain()
{
    return [](ControlsTest& test) -> GVGUIButton* { return static_cast<KVRButtonsTest&>(test).Make<T>(); };
}

// Like Plain, but also picks the bonus. The number counts from 0 while the picture keys count from
// 1, so bonus 2 is expected to draw KVR_BONUS_03.
template <typename T>
std::function<GVGUIButton*(ControlsTest&)> WithBonus(int bonus)
{
    // The bonus is captured by value because the lambda is stored in a table and runs long after
    // WithBonus has returned.
    return [bonus](ControlsTest& test) -> GVGUIButton* {
        T* button = static_cast<KVRButtonsTest&>(test).Make<T>();
        button->SetBonus(bonus);
        return button;
    };
}

// Factory for a game-type card. The mode alone selects the picture, as the three card rows show
// with their different keys.
std::function<GVGUIButton*(ControlsTest&)> Mode(int mode)
{
    return [mode](ControlsTest& test) -> GVGUIButton* {
        auto* button = static_cast<KVRButtonsTest&>(test).Make<KVRButtonGameType>();
        button->SetGameType(mode);
        return button;
    };
}

// Factory for buttons whose look depends on a style number: the direction for arrows, hint or menu
// for the game menu pair, and yellow (0) or red (1) for map buttons.
template <typename T>
std::function<GVGUIButton*(ControlsTest&)> Styled(int style)
{
    return [style](ControlsTest& test) -> GVGUIButton* {
        T* button = static_cast<KVRButtonsTest&>(test).Make<T>();
        button->SetStyle(style);
        return button;
    };
}

// Bonus-panel cell c: four columns 46/256 wide in the top of the picture.
KVRSkinCell Panel(int c)
{
    // Columns start every 64 pixels of 256 but only 46 of them are used. Panel(1) runs from 0.25
    // to 0.25 + 46/256 = 0.4297 across, and from 94/256 = 0.3672 to 1 in the other direction. The
    // cells in order are empty, normal, hovered and held.
    return KVRSkinCell(c / 4.0f, 94.0f / 256.0f, c / 4.0f + 46.0f / 256.0f, 1.0f);
}

// The small button uses only the first 138 of 256 columns of its picture, about 0.539, so its
// cells end there and not at 1.
constexpr float kSmallRight = 138.0f / 256.0f;
// The logic menu picture has an unused margin on both sides: its cells span columns 26 to 238 of
// 256.
constexpr float kLogicLeft = 26.0f / 256.0f, kLogicRight = 238.0f / 256.0f;

// Cells are given as left, lower v, right, upper v; StateRow takes the state (0 normal, 1 hover, 2
// pressed, 3 disabled) and the left and right edges. The big button rows fix the priorities:
// disabled beats hover, but pressed under the pointer beats disabled, and pressed with the pointer
// away looks normal. Arrows put the state in the column and the style in the row: style 1 pressed
// starts at 2/4 = 0.5 across and spans 0.5 to 0.75 in v.
const LookCase kLooks[] = {
    {"big normal", Plain<KVRButtonBig>(), "KVRBTN_BIG_TEX", false, false, true, Row::StateRow(0, 0, 1)},
    {"big hover", Plain<KVRButtonBig>(), "KVRBTN_BIG_TEX", true, false, true, Row::StateRow(1, 0, 1)},
    {"big pressed", Plain<KVRButtonBig>(), "KVRBTN_BIG_TEX", true, true, true, Row::StateRow(2, 0, 1)},
    {"big pressed away", Plain<KVRButtonBig>(), "KVRBTN_BIG_TEX", false, true, true, Row::StateRow(0, 0, 1)},
    {"big disabled", Plain<KVRButtonBig>(), "KVRBTN_BIG_TEX", true, false, false, Row::StateRow(3, 0, 1)},
    {"big disabled pressed", Plain<KVRButtonBig>(), "KVRBTN_BIG_TEX", true, true, false, Row::StateRow(2, 0, 1)},
    {"small normal", Plain<KVRButtonSmall>(), "KVRBTN_SMALL_TEX", false, false, true,
     Row::StateRow(0, 0, kSmallRight)},
    {"small disabled", Plain<KVRButtonSmall>(), "KVRBTN_SMALL_TEX", false, false, false,
     Row::StateRow(3, 0, kSmallRight)},
    {"logic menu hover", Plain<KVRButtonGameLogicMenu>(), "KVRBTN_GAMELOGICMENU_TEX", true, false, true,
     Row::StateRow(1, kLogicLeft, kLogicRight)},
    {"logic menu pressed", Plain<KVRButtonGameLogicMenu>(), "KVRBTN_GAMELOGICMENU_TEX", true, true, true,
     Row::StateRow(2, kLogicLeft, kLogicRight)},
    {"arrow left normal", Styled<KVRButtonArrow>(0), "KVRBTN_ARROW_TEX", false, false, true,
     Row(0.0f, 0.75f, 0.25f, 1.0f)},
    {"arrow right pressed", Styled<KVRButtonArrow>(1), "KVRBTN_ARROW_TEX", true, true, true,
     Row(0.5f, 0.5f, 0.75f, 0.75f)},
    {"arrow down disabled", Styled<KVRButtonArrow>(3), "KVRBTN_ARROW_TEX", false, false, false,
     Row(0.75f, 0.0f, 1.0f, 0.25f)},
    {"hint hover", Styled<KVRButtonGameMenuHint>(0), "KVRBTN_GAMEMENUHINT_TEX", true, false, true,
     Row::StateRow(1, 0.0f, 0.5f)},
    {"menu disabled", Styled<KVRButtonGameMenuHint>(1), "KVRBTN_GAMEMENUHINT_TEX", false, false, false,
     Row::StateRow(3, 0.5f, 1.0f)},
    // The flying bonus: its whole picture whatever the state.
    {"bonus normal", WithBonus<KVRButtonBonus>(0), "KVR_BONUS_01", false, false, true, Row()},
    {"bonus pressed", WithBonus<KVRButtonBonus>(2), "KVR_BONUS_03", true, true, true, Row()},
    {"bonus disabled", WithBonus<KVRButtonBonus>(4), "KVR_BONUS_05", true, false, false, Row()},
    // The panel bonus: empty while the player has none (count 0 for bonus 0,
    // 1 for bonus 1), whatever the pointer; the enabled flag plays no part.
    {"bonus2 none", WithBonus<KVRButtonBonus2>(0), "KVR_BONUS2_01", false, false, true, Panel(0)},
    {"bonus2 none hovered", WithBonus<KVRButtonBonus2>(0), "KVR_BONUS2_01", true, false, true, Panel(0)},
    {"bonus2 none held", WithBonus<KVRButtonBonus2>(0), "KVR_BONUS2_01", true, true, true, Panel(0)},
    {"bonus2 one", WithBonus<KVRButtonBonus2>(1), "KVR_BONUS2_02", false, false, true, Panel(1)},
    {"bonus2 one hovered", WithBonus<KVRButtonBonus2>(1), "KVR_BONUS2_02", true, false, true, Panel(2)},
    {"bonus2 one held", WithBonus<KVRButtonBonus2>(1), "KVR_BONUS2_02", true, true, true, Panel(3)},
    {"bonus2 one disabled", WithBonus<KVRButtonBonus2>(1), "KVR_BONUS2_02", false, false, false, Panel(1)},
    // Map buttons: 2 x 2 cells, the pointer over the (red, blinking) look.
    {"map red", Styled<KVRButtonMap>(1), "KVR_BTN_MAP_RED", false, false, true, Row(0, 0.5f, 0.5f, 1)},
    {"map yellow hovered", Styled<KVRButtonMap>(0), "KVR_BTN_MAP_YELLOW", true, false, true,
     Row(0.5f, 0.5f, 1, 1)},
    {"map red held", Styled<KVRButtonMap>(1), "KVR_BTN_MAP_RED", true, true, true, Row(0, 0, 0.5f, 0.5f)},
    // Game-type cards: the lit right half only under the pointer, not held.
    {"logic card", Mode(KVR_MODE_LOGIC), "KVRBTN_GAMETYPE_LOGIC_TEX", false, false, true, Row(0, 0, 0.5f, 1)},
    {"quest card lit", Mode(KVR_MODE_QUEST), "KVRBTN_GAMETYPE_QUEST_TEX", true, false, true, Row(0.5f, 0, 1, 1)},
    {"relax card held", Mode(KVR_MODE_RELAX), "KVRBTN_GAMETYPE_RELAX_TEX", true, true, true, Row(0, 0, 0.5f, 1)},
    {"relax card disabled", Mode(KVR_MODE_RELAX), "KVRBTN_GAMETYPE_RELAX_TEX", true, false, false,
     Row(0, 0, 0.5f, 1)},
};

// Runs every row through the same steps: make, set the look, draw, compare the cell, then compare
// the rectangle with the button's place and size.
TEST_F(KVRButtonsTest, EachLookDrawsItsCellOverTheWholeButton)
{
    for (const LookCase& look : kLooks)
    {
        SCOPED_TRACE(look.name);
        GVGUIButton* button = look.make(*this);
        ASSERT_NE(nullptr, button);
        SetLook(*button, look.hovered, look.pressed, look.enabled);
        // Cached in the next line is evaluated before RenderRects draws, so a picture that is
        // loaded on first drawing must already be in the cache by then. This extra draw sees to
        // that.
        button->Render();
        const auto rects = RenderRects(*button, Cached(1, look.id));
        ASSERT_EQ(1u, rects.size());
        EXPECT_TRUE(SameCell(look.cell, CellOf(rects[0])));
        const GVPoint size = button->GetSize(nullptr);
        // The rectangle is left, top, right, bottom. A button of 255 by 63 made at 40, 30 must
        // cover 40, 30, 295, 93, so the picture cell is stretched over the whole button.
        EXPECT_EQ((std::vector<int>{40, 30, 40 + size.x, 30 + size.y}), RectOf(rects[0]));
        // Frees the name "BTN" for the next row. The button pointer must not be used after this.
        gui.DestroyWindow("BTN");
    }
}

// Tries numbers just past the ends of the valid ranges and expects no drawing at all, neither
// picture nor text.
TEST_F(KVRButtonsTest, StylesOutsideTheirRangeDrawNothing)
{
    auto* arrow = Make<KVRButtonArrow>();
    arrow->SetStyle(4);
    // The draw record is cleared only here, so each later check covers everything drawn since this
    // point, and the last two cover all the buttons in the test.
    render.ClearCalls();
    arrow->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    arrow->SetStyle(-1);
    arrow->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    gui.DestroyWindow("BTN");

    auto* hint = Make<KVRButtonGameMenuHint>();
    hint->SetStyle(2);
    hint->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    gui.DestroyWindow("BTN");

    // Bonuses run from 0 to 4, so 5 is the first one past the end. The panel bonus below tries the
    // other side with -1.
    auto* bonus = Make<KVRButtonBonus>();
    bonus->SetBonus(5);
    bonus->Render();
    // The remaining buttons get names of their own, so they can stay attached together until the
    // shared check at the end.
    auto* panel = Attach<KVRButtonBonus2>("PANEL", "", 0, 0);
    panel->SetBonus(-1);
    panel->Render();
    auto* map = Attach<KVRButtonMap>("MAP", "1", 0, 0);
    map->SetStyle(2);
    map->Render();
    auto* card = Attach<KVRButtonGameType>("CARD", "", 0, 0);
    card->SetGameType(3);
    // A card writes its mode text only under the pointer. Entering it first makes the check on
    // Texts mean something: an unknown type must suppress the text as well as the picture.
    card->OnMouseEnter(0, 0);
    card->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_TRUE(render.Texts().empty());
}

// Counts text draws per button type. All are attached with the same non-empty caption, so a count
// of 0 means the type ignores its caption, not that it had none.
TEST_F(KVRButtonsTest, OnlyTheBigAndTheSmallButtonDrawTheirCaption)
{
    struct Case
    {
        std::function<GVGUIButton*(ControlsTest&)> make;
        // A drawn caption takes five text draws, the last being the main text that the caption
        // test below reads. The game-type card counts 0 here because its text needs the pointer.
        size_t texts;
    };
    const Case cases[] = {{Plain<KVRButtonBig>(), 5},
                          {Plain<KVRButtonSmall>(), 5},
                          {Styled<KVRButtonMap>(0), 5},
                          {Styled<KVRButtonArrow>(0), 0},
                          {Plain<KVRButtonGameLogicMenu>(), 0},
                          {Styled<KVRButtonGameMenuHint>(1), 0},
                          {WithBonus<KVRButtonBonus>(1), 0},
                          {WithBonus<KVRButtonBonus2>(1), 0},
                          {Mode(KVR_MODE_LOGIC), 0}};
    for (const Case& c : cases)
    {
        GVGUIButton* button = c.make(*this);
        render.ClearCalls();
        button->Render();
        EXPECT_EQ(c.texts, render.Texts().size()) << button->GetName();
        gui.DestroyWindow("BTN");
    }
}

// Sets a 640 by 480 screen, where 640 / 1024 = 0.625 is also the scale. If the sizes followed it,
// the big button would be about 159 wide instead of 255.
TEST_F(KVRButtonsTest, DefaultSizesAreDesignUnitsWhateverTheScreen)
{
    settings.Width = 640;
    settings.Height = 480;
    world->uiScaleX = world->uiScaleY = 0.625f;
    EXPECT_EQ((KVRSize{31, 31}), KVRButtonArrow::GetDefaultSize());
    EXPECT_EQ((KVRSize{255, 63}), KVRButtonBig::GetDefaultSize());
    EXPECT_EQ((KVRSize{137, 63}), KVRButtonSmall::GetDefaultSize());
    EXPECT_EQ((KVRSize{211, 64}), KVRButtonGameLogicMenu::GetDefaultSize());
    EXPECT_EQ((KVRSize{127, 63}), KVRButtonGameMenuHint::GetDefaultSize());
    EXPECT_EQ((KVRSize{48, 48}), KVRButtonBonus::GetDefaultSize());
    EXPECT_EQ((KVRSize{45, 80}), KVRButtonBonus2::GetDefaultSize());
    EXPECT_EQ((KVRSize{64, 64}), KVRButtonMap::GetDefaultSize());
    EXPECT_EQ((KVRSize{255, 511}), KVRButtonGameType::GetDefaultSize());
    // Built directly, without being attached to the manager, to read what the constructor alone
    // sets. The default style 1 is the red look, which the blink test relies on when it sets no
    // style.
    KVRButtonMap map;
    EXPECT_EQ(40, map.GetFontHeight());
    EXPECT_EQ(1, map.GetPictureStyle());
    KVRButtonBig big;
    EXPECT_EQ(255, big.Width());
    EXPECT_EQ(28, big.GetFontHeight());
    KVRButtonGameMenuHint hint;
    EXPECT_EQ(1, hint.GetPictureStyle());
    EXPECT_EQ(16, hint.GetFontHeight());
}

// Sends pointer movement and a click through the manager instead of calling the button, so hit
// testing, sound and callback are checked together.
TEST_F(KVRButtonsTest, AClickThroughTheManagerSoundsAndCallsBack)
{
    // Static because the callback captures nothing, and a lambda can use a local static without
    // capturing it.
    static int clicks = 0;
    // The initialiser above runs once per process, so the count has to be reset by hand if the
    // test is repeated in the same run.
    clicks = 0;
    auto* button = Make<KVRButtonBig>();
    button->SetCallback([](GVGUIWindow*, int, int) {
        ++clicks;
        return 0;
    });
    // 60, 50 lies 20 pixels inside the button's corner at 40, 30, well within its 255 by 63.
    MoveTo(60, 50);
    Click();
    EXPECT_EQ(1, clicks);
    EXPECT_EQ((std::vector<std::string>{"click.wav"}), PlayedFiles());
}

// Keeps the button hovered throughout and varies only the player's data, so each switch between
// the empty cell and the hover cell comes from the bonus count alone.
TEST_F(KVRButtonsTest, APanelBonusWithoutAPlayerShowsItsEmptyCell)
{
    auto* button = Make<KVRButtonBonus2>();
    button->SetBonus(1);
    SetLook(*button, true, false, true);
    // -1 means no profile is selected; the button must show its empty cell without using the
    // index.
    world->currentProfile = -1;
    EXPECT_TRUE(SameCell(Panel(0), DrawnCell(*button, "KVR_BONUS2_02")));
    world->currentProfile = 0;
    // A negative count is treated like zero, not as a bonus the player has.
    world->profiles[0].bonusCounts[1] = -3;
    EXPECT_TRUE(SameCell(Panel(0), DrawnCell(*button, "KVR_BONUS2_02")));
    world->profiles[0].bonusCounts[1] = 2;
    // With two bonuses the hover cell is back, which proves that the empty cells above were not
    // caused by a lost hover state.
    EXPECT_TRUE(SameCell(Panel(2), DrawnCell(*button, "KVR_BONUS2_02")));
}

// Loads the five pictures under the keys the button uses, then checks that drawing creates no
// further texture.
TEST_F(KVRButtonsTest, BonusPicturesTheLoadingScreenLoadedAreNotLoadedAgain)
{
    for (int k = 1; k <= 5; ++k)
        ASSERT_TRUE(data.LoadSkin(1, "items\\bonuses\\bonus_0" + std::to_string(k),
                                  "KVR_BONUS_0" + std::to_string(k)));
    // Taken after the pictures are loaded but before the button exists, so a texture made by its
    // constructor, by SetBonus or by drawing would show up as a difference.
    const int made = render.CreatedTextureCount();
    auto* button = Make<KVRButtonBonus>();
    button->SetBonus(3);
    EXPECT_EQ(1u, RenderRects(*button, Cached(1, "KVR_BONUS_04")).size());
    EXPECT_EQ(made, render.CreatedTextureCount());
    EXPECT_EQ(3, button->GetBonus());
}

// One drawn frame of the blink test: how long the frame lasts, whether the pointer is over the
// button, and the cell expected from that draw.
struct MapBlinkStep
{
    uint32_t frameMs;
    bool hovered;
    int cell; // 0 normal, 1 hover, 2 held, 3 bright
};

// Walks one red button through frames of chosen lengths, then shows that a yellow one does not
// blink.
TEST_F(KVRButtonsTest, ARedMapButtonBlinksEveryHalfSecondOfDrawnFrames)
{
    const KVRSkinCell cells[4] = {Row(0, 0.5f, 0.5f, 1), Row(0.5f, 0.5f, 1, 1), Row(0, 0, 0.5f, 0.5f),
                                  Row(0.5f, 0, 1, 0.5f)};
    // The steps form one running sum and cannot be reordered. The hovered step still gathers time:
    // 0.01 + 0.3 = 0.31, and 1.2 more gives the 1.51 of the next step.
    const MapBlinkStep steps[] = {
        {250, false, 0},  // 0.25 gathered
        {250, false, 0},  // exactly 0.5: not yet
        {10, false, 3},   // 0.51: toggles, keeps 0.01
        {300, true, 1},   // the pointer wins over the bright phase
        {1200, false, 0}, // 1.51: one toggle per draw, keeps 1.01
        {10, false, 3},   // 1.02: toggles again, keeps 0.52
        {1, false, 0},    // 0.521: and again
    };
    auto* red = Make<KVRButtonMap>();
    for (const MapBlinkStep& step : steps)
    {
        SCOPED_TRACE(step.frameMs);
        Frame(step.frameMs);
        SetLook(*red, step.hovered, false, true);
        // DrawnCell must be called once per step. Time is gathered by drawing, so another draw
        // would count the same frame again and shift every later sum.
        EXPECT_TRUE(SameCell(cells[step.cell], DrawnCell(*red, "KVR_BTN_MAP_RED")));
    }

    auto* yellow = Attach<KVRButtonMap>("YELLOW", "2", 200, 30);
    yellow->SetStyle(0);
    // Four frames of 0.4 seconds make 1.6 in all. A blinking button would already turn bright on
    // the second draw, at 0.8, so staying on the normal cell shows that style 0 does not blink.
    for (int i = 0; i < 4; ++i)
    {
        Frame(400);
        EXPECT_TRUE(SameCell(cells[0], DrawnCell(*yellow, "KVR_BTN_MAP_YELLOW")));
    }
}

TEST_F(KVRButtonsTest, AMapCaptionMovesOnePixelWhenHeldAndGreysWhenDisabled)
{
    auto* button = Make<KVRButtonMap>();
    button->SetStyle(0);
    // Draws the button and returns its last text, the main one on top of the others. It returns a
    // copy, so the earlier result stays valid when the next call clears the record.
    const auto mainText = [&] {
        render.ClearCalls();
        button->Render();
        const auto& texts = render.Texts();
        EXPECT_EQ(5u, texts.size());
        EXPECT_EQ(40, texts.back().Height);
        return texts.back();
    };
    const auto normal = mainText();
    EXPECT_EQ(GVColor(184, 240, 253, 255), normal.Color);
    SetLook(*button, true, true, true);
    const auto held = mainText();
    // Held text moves by one pixel on both axes: X grows by 1 and Y shrinks by 1.
    EXPECT_FLOAT_EQ(normal.X + 1, held.X);
    EXPECT_FLOAT_EQ(normal.Y - 1, held.Y);
    // Hover and press are switched off again, so the grey can only come from the disabled state.
    SetLook(*button, false, false, false);
    EXPECT_EQ(GVColor(127, 127, 127, 255), mainText().Color);
}

// Checks the text a card writes under the pointer: its wording, place, height and outline, and
// that the shared font and draw colour are left as they were.
TEST_F(KVRButtonsTest, AHoveredGameTypeWritesItsModeAtAFixedPlaceOfTheScreen)
{
    struct Case
    {
        int mode;
        const char* text;
        float x;
        // The glyph sheet the font "FONT_BASE_1" is made from.
        const char* sheet;
        // True when the line fits at the full height of 800 * 32 / 1024 = 25 pixels. False when
        // the card must use a smaller height to keep the line inside the window.
        bool fullHeight;
    };
    // 800 x 600: x = 800 * design / 1024 and y = 600 * 130 / 768 = 101, truncated.
    // In the base font and in the serif one the two long lines would run past
    // the window's edge at 32 design units.
    const Case cases[] = {
        {KVR_MODE_LOGIC, "You have to solve 100 puzzles in Logic Mode.", 160, "font_base_1.tga", true},
        {KVR_MODE_QUEST, "The object of Quest Mode is to release all of the frozen creatures!", 46, "font_base_1.tga",
         false},
        {KVR_MODE_RELAX, "Relax Mode provides the original untimed game. Just play and relax!", 46, "font_base_1.tga",
         false},
        {KVR_MODE_QUEST, "The object of Quest Mode is to release all of the frozen creatures!", 46, "font_base_2.tga",
         false},
        {KVR_MODE_RELAX, "Relax Mode provides the original untimed game. Just play and relax!", 46, "font_base_2.tga",
         false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.sheet);
        // The card asks for its font by name, so replacing what that name stands for lets each
        // case measure its line with another glyph sheet.
        fonts.DeleteFont("FONT_BASE_1");
        ASSERT_TRUE(data.LoadFont("FONT_BASE_1", c.sheet));
        // 21 differs from the full height of 25 and serves as a marker: the card changes the
        // height of a shared font while drawing, and the check further down expects 21 again.
        fonts.GetFont("FONT_BASE_1")->SetHeight(21);
        // The card's place changes with the mode while the expected text position does not depend
        // on it, so text placed relative to the card would fail.
        auto* card = Attach<KVRButtonGameType>("CARD", "LOGIC", 300 + 10 * c.mode, 200);
        card->SetGameType(c.mode);
        render.ClearCalls();
        card->Render();
        EXPECT_TRUE(render.Texts().empty()) << "no text without the pointer";

        // Held as well as hovered: the picture is then unlit, but the text must still be written.
        SetLook(*card, true, true, true);
        render.ClearCalls();
        card->Render();
        const auto& texts = render.Texts();
        ASSERT_EQ(5u, texts.size());
        EXPECT_EQ(GVColor(255, 255, 255, 255), texts.back().Color);
        EXPECT_FLOAT_EQ(c.x, texts.back().X);
        EXPECT_FLOAT_EQ(101.0f, texts.back().Y);
        if (c.fullHeight)
            EXPECT_EQ(25, texts.back().Height) << "32 design units on an 800-wide screen";
        else
        {
            // A shrunk line must be lower than the full 25 pixels but at least 20, so the card may
            // not fit a long line by making it tiny.
            EXPECT_LT(texts.back().Height, 25);
            EXPECT_GE(texts.back().Height, 20) << "still a line a player reads";
        }
        // The five draws carry the same string and font and lie within one pixel of the main text
        // across, which is how the outline is formed.
        for (const auto& text : texts)
        {
            EXPECT_EQ(c.text, text.String);
            EXPECT_EQ("FONT_BASE_1", text.Font);
            EXPECT_LE(std::abs(text.X - c.x), 1.0f);
        }
        GVGUIFont* font = fonts.GetFont("FONT_BASE_1");
        EXPECT_EQ(21, font->GetHeight());
        // The whole line, outline included, ends inside the window.
        font->SetHeight(texts.back().Height);
        // The width depends on the font's height, so the height the card drew with is set first.
        // The extra 1 is the outline's offset to the right, and 800 is the window's width.
        EXPECT_LE(c.x + 1.0f + static_cast<float>(font->GetTextWidth(c.text)), 800.0f);
        // Puts the marker height back after the measurement.
        font->SetHeight(21);
        // The draw colour is shared state, so the card must leave it white for whatever is drawn
        // next.
        EXPECT_EQ(GVColor(255, 255, 255, 255), render.GetState().CurrentColor);
        gui.DestroyWindow("CARD");
    }
}

// The card is hovered, so it would normally write its text. With the font not loaded it must skip
// the text and still draw the lit half.
TEST_F(KVRButtonsTest, WithoutItsFontAGameTypeCardDrawsOnlyItsPicture)
{
    auto* card = Make<KVRButtonGameType>();
    card->SetGameType(KVR_MODE_QUEST);
    SetLook(*card, true, false, true);
    EXPECT_TRUE(SameCell(Row(0.5f, 0, 1, 1), DrawnCell(*card, "KVRBTN_GAMETYPE_QUEST_TEX")));
    EXPECT_TRUE(render.Texts().empty());
}

// Adds what the flying bonus needs for its trail: a particle manager, an effect file on disk and a
// board that holds the running trail.
class KVRButtonBonusEffectTest : public KVRButtonsTest
{
protected:
    KVRButtonBonusEffectTest()
    {
        services.Set(&particles);
        GVParticleSystem trail;
        // A lifetime of -1 is the value the tests look for in a freshly started trail; hiding the
        // button changes it to 0.
        trail.SetLifetime(-1.0f);
        GVParticleEmitter* emitter = trail.AddEmitter();
        emitter->SetEmission(50);
        emitter->SetLife(0.5f, 0.5f);
        // The effect is written where the button loads it from by relative path, so the temporary
        // working directory must be in place before the first Show.
        folder.WriteFile("Data/ps/PS_BONUS_BTN", GVParticleEffectFile::Write(trail));
        board = std::make_unique<KVRField>();
        world->field = board.get();
        fly = Attach<KVRButtonBonus>("DLG_GAMEMENU_BTN_BONUS_FLY", "BONUS_FLY", 0, 0);
        // Each test starts with the button hidden and calls Show itself, after setting up the flag
        // and the board.
        fly->Hide();
    }
    // A destructor's body runs before the members are destroyed, so the window goes and the world
    // lets go of the board while the board and the particle manager still exist. One test has
    // already destroyed the window, so DestroyWindow must accept a name that is gone.
    ~KVRButtonBonusEffectTest() override
    {
        gui.DestroyWindow("DLG_GAMEMENU_BTN_BONUS_FLY");
        world->field = nullptr;
    }

    TempWorkingDirectory folder;
    GVParticleManager particles;
    // Declared after the particle manager and so destroyed before it, as members go in reverse
    // order.
    std::unique_ptr<KVRField> board;
    // Not owned: the window belongs to the manager, and the pointer is stale once the window is
    // destroyed.
    KVRButtonBonus* fly = nullptr;
};

TEST_F(KVRButtonBonusEffectTest, ShowingWithTheFlagStartsTheBoardsTrailAndHidingLetsItEnd)
{
    fly->Show();
    EXPECT_TRUE(fly->IsVisible());
    EXPECT_EQ(nullptr, board->bonusButtonEffect) << "no flag, no trail";
    fly->Hide();

    // The board sees the button through its interface.
    auto* asBoardSees = dynamic_cast<KVRIBonusButton*>(gui.GetWindow("DLG_GAMEMENU_BTN_BONUS_FLY"));
    ASSERT_NE(nullptr, asBoardSees);
    asBoardSees->SetEffect(1);
    asBoardSees->SetBonus(2);
    fly->Show();
    ASSERT_NE(nullptr, board->bonusButtonEffect);
    EXPECT_FLOAT_EQ(-1.0f, board->bonusButtonEffect->GetLifetime());
    EXPECT_EQ(2, fly->GetBonus());

    // Each Show makes a new trail in place of the old one.
    board->bonusButtonEffect->SetLifetime(123.0f);
    // The old trail was marked with 123 just above. Reading -1 afterwards proves it was replaced;
    // comparing addresses would not, since a new object may reuse freed memory.
    fly->Show();
    ASSERT_NE(nullptr, board->bonusButtonEffect);
    EXPECT_FLOAT_EQ(-1.0f, board->bonusButtonEffect->GetLifetime());

    fly->Hide();
    EXPECT_FALSE(fly->IsVisible());
    ASSERT_NE(nullptr, board->bonusButtonEffect) << "the trail ends by itself, the board keeps it";
    // Hiding sets the lifetime to 0 instead of deleting the trail, so the board's pointer stays
    // valid.
    EXPECT_FLOAT_EQ(0.0f, board->bonusButtonEffect->GetLifetime());
}

// The effect flag is on throughout, so only the missing board, and then the missing world, can
// keep a trail from starting.
TEST_F(KVRButtonBonusEffectTest, WithoutABoardShowAndHideOnlyChangeTheVisibleFlag)
{
    fly->SetEffect(1);
    // Only the world's pointer is cleared. The fixture still owns the board, which is why its
    // trail can be checked at the end.
    world->field = nullptr;
    fly->Show();
    EXPECT_TRUE(fly->IsVisible());
    fly->Hide();
    EXPECT_FALSE(fly->IsVisible());
    KVRGameWorld* saved = g_World;
    g_World = nullptr;
    fly->Show();
    fly->Hide();
    // The global has to be put back before the test ends, since code that runs afterwards may use
    // it.
    g_World = saved;
    EXPECT_EQ(nullptr, board->bonusButtonEffect);
}

// Destroying the button is not the same as hiding it: the trail keeps its lifetime of -1 and stays
// with the board.
TEST_F(KVRButtonBonusEffectTest, DestroyingTheButtonLeavesTheTrailToTheBoard)
{
    fly->SetEffect(1);
    fly->Show();
    GVParticleSystem* trail = board->bonusButtonEffect;
    ASSERT_NE(nullptr, trail);
    gui.DestroyWindow("DLG_GAMEMENU_BTN_BONUS_FLY");
    fly = nullptr;
    EXPECT_EQ(trail, board->bonusButtonEffect);
    EXPECT_FLOAT_EQ(-1.0f, trail->GetLifetime());
}
}
