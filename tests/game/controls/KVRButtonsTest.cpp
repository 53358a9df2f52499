// The push buttons' looks: which cell of which picture each state shows, the
// default sizes, and the buttons that carry game knowledge.
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonBig.h"
#include "game/controls/KVRButtonGameLogicMenu.h"
#include "game/controls/KVRButtonGameMenuHint.h"
#include "game/controls/KVRButtonSmall.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <functional>

namespace
{
using Row = KVRSkinCell;

struct LookCase
{
    const char* name;
    // Attaches the button and sets its picture style.
    std::function<GVGUIButton*(ControlsTest&)> make;
    const char* id;
    bool hovered, pressed, enabled;
    KVRSkinCell cell;
};

class KVRButtonsTest : public ControlsTest
{
public:
    template <typename T>
    T* Make()
    {
        return Attach<T>("BTN", "CAPTION", 40, 30);
    }
};

template <typename T>
std::function<GVGUIButton*(ControlsTest&)> Plain()
{
    return [](ControlsTest& test) -> GVGUIButton* { return static_cast<KVRButtonsTest&>(test).Make<T>(); };
}

template <typename T>
std::function<GVGUIButton*(ControlsTest&)> Styled(int style)
{
    return [style](ControlsTest& test) -> GVGUIButton* {
        T* button = static_cast<KVRButtonsTest&>(test).Make<T>();
        button->SetStyle(style);
        return button;
    };
}

constexpr float kSmallRight = 138.0f / 256.0f;
constexpr float kLogicLeft = 26.0f / 256.0f, kLogicRight = 238.0f / 256.0f;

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
};

TEST_F(KVRButtonsTest, EachLookDrawsItsCellOverTheWholeButton)
{
    for (const LookCase& look : kLooks)
    {
        SCOPED_TRACE(look.name);
        GVGUIButton* button = look.make(*this);
        ASSERT_NE(nullptr, button);
        SetLook(*button, look.hovered, look.pressed, look.enabled);
        button->Render();
        const auto rects = RenderRects(*button, Cached(1, look.id));
        ASSERT_EQ(1u, rects.size());
        EXPECT_TRUE(SameCell(look.cell, CellOf(rects[0])));
        const GVPoint size = button->GetSize(nullptr);
        EXPECT_EQ((std::vector<int>{40, 30, 40 + size.x, 30 + size.y}), RectOf(rects[0]));
        gui.DestroyWindow("BTN");
    }
}

TEST_F(KVRButtonsTest, StylesOutsideTheirRangeDrawNothing)
{
    auto* arrow = Make<KVRButtonArrow>();
    arrow->SetStyle(4);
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
}

TEST_F(KVRButtonsTest, OnlyTheBigAndTheSmallButtonDrawTheirCaption)
{
    struct Case
    {
        std::function<GVGUIButton*(ControlsTest&)> make;
        size_t texts;
    };
    const Case cases[] = {{Plain<KVRButtonBig>(), 5},
                          {Plain<KVRButtonSmall>(), 5},
                          {Styled<KVRButtonArrow>(0), 0},
                          {Plain<KVRButtonGameLogicMenu>(), 0},
                          {Styled<KVRButtonGameMenuHint>(1), 0}};
    for (const Case& c : cases)
    {
        GVGUIButton* button = c.make(*this);
        render.ClearCalls();
        button->Render();
        EXPECT_EQ(c.texts, render.Texts().size()) << button->GetName();
        gui.DestroyWindow("BTN");
    }
}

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
    KVRButtonBig big;
    EXPECT_EQ(255, big.Width());
    EXPECT_EQ(28, big.GetFontHeight());
    KVRButtonGameMenuHint hint;
    EXPECT_EQ(1, hint.GetPictureStyle());
    EXPECT_EQ(16, hint.GetFontHeight());
}

TEST_F(KVRButtonsTest, AClickThroughTheManagerSoundsAndCallsBack)
{
    static int clicks = 0;
    clicks = 0;
    auto* button = Make<KVRButtonBig>();
    button->SetCallback([](GVGUIWindow*, int, int) {
        ++clicks;
        return 0;
    });
    MoveTo(60, 50);
    Click();
    EXPECT_EQ(1, clicks);
    EXPECT_EQ((std::vector<std::string>{"click.wav"}), PlayedFiles());
}
}
