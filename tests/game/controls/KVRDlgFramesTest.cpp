// The dialog frames: each draws its cell of its skin over its rectangle and
// then its children, drags or clicks by its hit test, and gives its skin back
// when it closes; the backdrop, the game-type container, the help page and
// the world map beside them.
#include "engine/core/GVIInput.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "game/controls/KVRButtonMap.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRDlgContinue.h"
#include "game/controls/KVRDlgDummy.h"
#include "game/controls/KVRDlgGameMenu.h"
#include "game/controls/KVRDlgGameMenuLogic.h"
#include "game/controls/KVRDlgGameSaved.h"
#include "game/controls/KVRDlgGameType.h"
#include "game/controls/KVRDlgHelp.h"
#include "game/controls/KVRDlgInGameMenu.h"
#include "game/controls/KVRDlgInformation.h"
#include "game/controls/KVRDlgLogicSolved.h"
#include "game/controls/KVRDlgMainMenu.h"
#include "game/controls/KVRDlgMap.h"
#include "game/controls/KVRDlgNewProfile.h"
#include "game/controls/KVRDlgOptions.h"
#include "game/controls/KVRDlgProfile.h"
#include "game/controls/KVRDlgQuit.h"
#include "game/controls/KVRDlgRelaxRating.h"
#include "game/controls/KVRDlgScores.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <functional>
#include <memory>
#include <string>

namespace
{
// One row of the frame table. The tests loop over the rows and drive each class through these
// members, so a dialog added as a row gets the drawing, size, skin and hit checks without a test
// of its own.
struct FrameCase
{
    const char* name;
    // Gives a bare new object that belongs to the caller: AttachFrame hands it to the manager or
    // deletes it, and the size test puts it in a unique_ptr.
    std::function<GVGUIWindow*()> make;
    KVRSize defaultSize;
    std::function<void()> releaseSkin;
    const char* key;
    KVRSkinCell cell;
    // The expected HitTest answer. A frame with 0 is dragged by the pointer, as the options dialog
    // is in the drag test; one with 1 keeps its place and gets the press, as the profile dialog
    // does.
    int hit;
};

// Binds one dialog class to a row. The two lambdas wait until a test calls them, but
// T::GetDefaultSize() runs at once, while kFrames is being initialised and before a fixture
// exists, so it must not lean on the world or the render system.
template <typename T>
FrameCase Case(const char* name, const char* key, KVRSkinCell cell, int hit)
{
    return FrameCase{name, [] { return new T; }, T::GetDefaultSize(), [] { T::ReleaseSkin(); }, key, cell, hit};
}

using U = KVRSkinCell;
// The order of the rows matters: kDefaultSizes below is matched to them by index.
const FrameCase kFrames[] = {
    Case<KVRDlgContinue>("continue", "KVRDLG_CONTINUE_TEX", U::Units512(59, 17, 468, 463), 1),
    Case<KVRDlgGameMenu>("game menu", "KVRDLG_GAMEMENU_TEX", U::Units512(0, 0, 512, 512), 1),
    Case<KVRDlgGameMenuLogic>("logic menu", "KVRDLG_GAMEMENULOGIC_TEX", U::Units512(0, 0, 512, 512), 1),
    Case<KVRDlgGameSaved>("saved", "KVRDLG_GAMESAVED_TEX", U::Units512(56, 117, 464, 418), 0),
    Case<KVRDlgInformation>("information", "KVRDLG_INFORMATION_TEX", U::Units512(35, 115, 490, 419), 0),
    Case<KVRDlgInGameMenu>("in-game menu", "KVRDLG_INGAMEMENU_TEX", U::Units512(88, 42, 445, 454), 0),
    Case<KVRDlgLogicSolved>("solved", "KVRDLG_LOGICSOLVED_TEX", U::Units512(38, 84, 497, 405), 0),
    Case<KVRDlgMainMenu>("main menu", "KVRDLG_MAINMENU_TEX", U::Units512(55, 0, 446, 512), 1),
    Case<KVRDlgNewProfile>("new profile", "KVRDLG_NEWPROFILE_TEX", U::Units512(62, 73, 462, 422), 1),
    Case<KVRDlgOptions>("options", "KVRDLG_OPTIONS_TEX", U::Units512(0, 0, 512, 512), 0),
    Case<KVRDlgProfile>("profile", "KVRDLG_PROFILE_TEX", U::Units512(39, 30, 497, 504), 1),
    Case<KVRDlgQuit>("quit", "KVRDLG_QUIT_TEX", U::Units512(59, 0, 468, 512), 0),
    Case<KVRDlgRelaxRating>("relax rating", "KVRDLG_RELAXRATING_TEX", U::Units512(0, 159, 512, 512), 1),
    Case<KVRDlgScores>("scores", "KVRDLG_SCORES_TEX", U::Units512(41, 0, 492, 512), 0),
};

// Written out by hand, one for each row of kFrames in the same order; the size test indexes both
// with one counter, so a row added there needs its size here. The sizes do not follow from the
// cells by one rule: "continue" has a cell 468 - 59 = 409 wide and a size of 408, while "quit" has
// a cell 512 high and a size of 255.
const KVRSize kDefaultSizes[] = {{408, 445}, {255, 255}, {255, 511}, {407, 300}, {454, 303}, {356, 412}, {458, 320},
                                 {390, 511}, {399, 348}, {511, 511}, {457, 473}, {408, 255}, {256, 352}, {450, 511}};

// The window callbacks are plain functions with no place for a test's own data, so they count into
// globals. The fixture's constructor sets them back to zero, or counts would run on from one test
// into the next.
int g_Presses = 0;
int g_Keys = 0;
int g_FrameKeys = 0;
// The manager of the running test, for CloseNewProfile, which has no other way to reach it. It is
// valid only while that test's fixture lives.
GVGUIManager* g_Gui = nullptr;

int CountPress(GVGUIWindow*, int, int)
{
    ++g_Presses;
    return 0;
}
int CountKey(GVGUIWindow*, int, int)
{
    ++g_Keys;
    return 0;
}
// The 7 is a mark: a test that gets it back from OnKeyDown knows that the answer came from the
// frame's own callback and not from the field, whose callback returns 0.
int CountFrameKey(GVGUIWindow*, int, int)
{
    ++g_FrameKeys;
    return 7;
}
// Enter in the name field: the dialog is confirmed and closes, the field with it.
int CloseNewProfile(GVGUIWindow*, int, int)
{
    ++g_Keys;
    // This runs inside the key handling of the very windows it destroys: the frame that passed the
    // key on is gone from the manager by the time the call returns to it.
    g_Gui->DestroyWindow("DLG_PROFILE_NEW");
    g_Gui->DestroyWindow("DLG_PROFILE_NEW_DUMMY");
    return 1;
}
// Gives an answer that differs from the quit dialog's own, so the test can see which of the two
// was asked first.
int AlwaysClient(GVGUIWindow*, int, int)
{
    return GV_HIT_CLIENT;
}

// Shared ground for the frame tests: a manager with recording fakes from ControlsTest, and helpers
// that build windows with the ids the dialogs have in the game.
class KVRDlgFramesTest : public ControlsTest
{
protected:
    KVRDlgFramesTest()
    {
        g_Presses = g_Keys = g_FrameKeys = 0;
        g_Gui = &gui;
        world->screenState = KVR_SCREEN_GAME;
    }

    // Attaches a frame at top level in the size its constructor gave it and takes over the
    // pointer: on success the manager holds it until DestroyWindow, on failure it is deleted here
    // and the caller gets null. The id doubles as the caption.
    GVGUIWindow* AttachFrame(GVGUIWindow* frame, const std::string& id, int x, int y)
    {
        const GVPoint size = frame->GetSize(nullptr);
        if (!gui.AttachWindow(id, id, x, y, size.x, size.y, nullptr, 0, frame))
        {
            delete frame;
            return nullptr;
        }
        return frame;
    }
    // The backdrop as the game builds it: the whole screen, invisible.
    KVRDlgDummy* AttachBackdrop(const std::string& dialogId)
    {
        auto* backdrop = new KVRDlgDummy;
        // The id keeps its prefix and the caption loses it: "DLG_QUIT" gives the id
        // "DLG_QUIT_DUMMY" and the caption "QUIT_DUMMY". The dialog id must have at least four
        // characters, or substr throws.
        gui.AttachWindow(dialogId + "_DUMMY", dialogId.substr(4) + "_DUMMY", 0, 0, settings.Width, settings.Height,
                         nullptr, 0, backdrop);
        // Replaces the half-transparent black of the constructor. With alpha 0 the backdrop draws
        // nothing but still covers what was attached before it.
        backdrop->SetColor(GVColor(255, 255, 255, 0));
        return backdrop;
    }
    // A press at one point of the screen, a move to another and the release.
    void PressAndDrag(int fromX, int fromY, int toX, int toY)
    {
        MoveTo(fromX, fromY);
        input.Press();
        // The press gets a round of its own, so it is handled at the starting point before the
        // pointer moves on; the move and the release then share the second round.
        Process();
        MoveTo(toX, toY);
        input.ReleaseButton();
        Process();
    }
    // Sends the key going down and no release, which is enough for the key-down callbacks counted
    // here.
    void Key(int scanCode)
    {
        input.Push(GV_INPUT_KEY_DOWN, scanCode);
        Process();
    }
};

TEST_F(KVRDlgFramesTest, EachFrameDrawsItsCellOverItsRectangleAndThenItsChildren)
{
    for (const FrameCase& c : kFrames)
    {
        SCOPED_TRACE(c.name);
        GVGUIWindow* frame = AttachFrame(c.make(), "DLG", 30, 20);
        ASSERT_NE(nullptr, frame);
        auto* child = Attach<KVRButtonSmall>("DLG_BTN", "OK", 10, 10, frame);
        // This first draw loads the skins, so that Cached can find them below; the draw that is
        // checked comes after the calls are cleared.
        frame->Render();
        GVIRenderTexture* skin = Cached(0, c.key);
        GVIRenderTexture* button = Cached(1, "KVRBTN_SMALL_TEX");
        ASSERT_NE(nullptr, skin);
        ASSERT_NE(nullptr, button);

        render.ClearCalls();
        // An odd colour left behind by someone else: the frame must set white itself, or its skin
        // would come out tinted.
        render.SetColor(GVColor(9, 9, 9, 9));
        frame->Render();
        const auto draws = render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV);
        // At least two, since the button may add draws of its own; the order of the first two is
        // what counts.
        ASSERT_GE(draws.size(), 2u);
        EXPECT_EQ(skin, draws[0].Texture);
        EXPECT_TRUE(SameCell(c.cell, CellOf(draws[0])));
        EXPECT_EQ(GVColor(255, 255, 255, 255), draws[0].CurrentColor);
        const GVPoint size = frame->GetSize(nullptr);
        EXPECT_EQ((std::vector<int>{30, 20, 30 + size.x, 20 + size.y}), RectOf(draws[0]));
        EXPECT_EQ(button, draws[1].Texture) << "the child after the frame";
        // The child's place is relative to its frame: 30 + 10 = 40 across and 20 + 10 = 30 in the
        // other direction.
        EXPECT_EQ((std::vector<int>{40, 30, 40 + child->Width(), 30 + child->Height()}), RectOf(draws[1]));

        // A point on the edge and the middle must give the same answer, so a frame that drags does
        // so by its whole body and a client frame has no strip to drag it by.
        EXPECT_EQ(c.hit, frame->HitTest(0, size.y - 1)) << "a point of a caption strip";
        EXPECT_EQ(c.hit, frame->HitTest(size.x / 2, size.y / 2));
        // Also frees the id, which the next row uses again.
        gui.DestroyWindow("DLG");
        EXPECT_EQ(nullptr, Cached(0, c.key)) << "destroyed with its skin";
    }
}

TEST_F(KVRDlgFramesTest, DefaultSizesAreTheConstructorsAndDesignUnits)
{
    for (size_t i = 0; i < std::size(kFrames); ++i)
    {
        SCOPED_TRACE(kFrames[i].name);
        EXPECT_EQ(kDefaultSizes[i], kFrames[i].defaultSize);
        // Built without a manager or a draw: the size must be set by the constructor alone,
        // because AttachFrame reads it before the window is attached.
        std::unique_ptr<GVGUIWindow> frame(kFrames[i].make());
        EXPECT_EQ(kDefaultSizes[i].width, frame->Width());
        EXPECT_EQ(kDefaultSizes[i].height, frame->Height());
    }
    EXPECT_EQ(1024, KVRDlgHelp().Width());
    EXPECT_EQ(768, KVRDlgMap().Height());
    EXPECT_EQ(768, KVRDlgGameType().Height());
}

// ReleaseSkin works on the cache of the class and not on a window, so it may be called while the
// frame is still open; the frame then has to load its skin afresh at its next draw.
TEST_F(KVRDlgFramesTest, ReleaseSkinTakesTheTextureOutAndTheNextDrawLoadsItAgain)
{
    for (const FrameCase& c : kFrames)
    {
        SCOPED_TRACE(c.name);
        GVGUIWindow* frame = AttachFrame(c.make(), "DLG", 0, 0);
        frame->Render();
        ASSERT_NE(nullptr, Cached(0, c.key));
        const int live = render.LiveTextureCount();
        c.releaseSkin();
        EXPECT_EQ(nullptr, Cached(0, c.key));
        // Exactly one texture less: the skin is really freed and not just dropped from the cache.
        EXPECT_EQ(live - 1, render.LiveTextureCount());
        c.releaseSkin(); // nothing cached: nothing happens
        frame->Render();
        EXPECT_NE(nullptr, Cached(0, c.key));
        gui.DestroyWindow("DLG");
    }
    // The map itself must be empty after all the rows, without so much as a null entry left under
    // an old key.
    EXPECT_TRUE(world->texturesDialog.empty());
}

TEST_F(KVRDlgFramesTest, ClosingAFrameThatNeverDrewReleasesNothingAndFailsNothing)
{
    auto* other = AttachFrame(new KVRDlgInformation, "DLG_INFORMATION", 0, 0);
    auto* hidden = AttachFrame(new KVRDlgQuit, "DLG_QUIT", 0, 0);
    other->Render();
    // Hidden before its first draw, so Render returns without loading the skin and the quit dialog
    // has nothing to give back.
    hidden->Hide();
    hidden->Render();
    const int live = render.LiveTextureCount();
    EXPECT_EQ(nullptr, Cached(0, "KVRDLG_QUIT_TEX"));
    gui.DestroyWindow("DLG_QUIT");
    KVRDlgQuit::ReleaseSkin();
    // The count and the information skin must stand unchanged: closing one dialog may not touch
    // the texture of another class.
    EXPECT_EQ(live, render.LiveTextureCount());
    EXPECT_NE(nullptr, Cached(0, "KVRDLG_INFORMATION_TEX"));
}

// The skin is cached by class, with no count of its users. The first dialog to close takes it away
// from the one still open, which is why a frame has to look it up at each draw instead of keeping
// the pointer.
TEST_F(KVRDlgFramesTest, TwoInformationDialogsShareOneSkinUntilTheFirstCloses)
{
    auto* notice = AttachFrame(new KVRDlgInformation, "DLG_INFORMATION", 0, 0);
    auto* question = AttachFrame(new KVRDlgInformation, "DLG_PROFILE_DELETE", 100, 100);
    notice->Render();
    const int made = render.CreatedTextureCount();
    question->Render();
    EXPECT_EQ(made, render.CreatedTextureCount());
    gui.DestroyWindow("DLG_INFORMATION");
    EXPECT_EQ(nullptr, Cached(0, "KVRDLG_INFORMATION_TEX"));
    question->Render();
    // One texture more than before: the open dialog loaded the skin again for itself.
    EXPECT_EQ(made + 1, render.CreatedTextureCount());
}

TEST_F(KVRDlgFramesTest, WithoutItsSkinAFrameDrawsNothingButStillTakesInput)
{
    render.FailTextures = true;
    auto* frame = AttachFrame(new KVRDlgProfile, "DLG_PROFILE", 100, 100);
    frame->SetUserCallback(GV_CB_LBUTTON_DOWN, CountPress);
    Attach<KVRButtonSmall>("DLG_PROFILE_BTN_OK", "OK", 10, 10, frame);
    render.ClearCalls();
    frame->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
    // The button's caption is missing too, so a frame without its skin leaves out its children as
    // well as itself.
    EXPECT_TRUE(render.Texts().empty());
    // Inside the frame, which reaches from 100 to 557 across, and 200 by 300 from its corner, well
    // away from the button at 10, 10. The press therefore goes to the frame.
    MoveTo(300, 400);
    Click();
    EXPECT_EQ(1, g_Presses);
    render.FailTextures = false;
    frame->Render();
    EXPECT_NE(nullptr, Cached(0, "KVRDLG_PROFILE_TEX")) << "tried again at the next draw";
}

TEST_F(KVRDlgFramesTest, ADraggableFrameFollowsThePointerAndAClientFrameTakesThePress)
{
    auto* options = AttachFrame(new KVRDlgOptions, "DLG_OPTIONS", 100, 50);
    options->SetUserCallback(GV_CB_LBUTTON_DOWN, CountPress);
    // The pointer goes 40 across and -20 in y, so the frame moves from 100, 50 to 140, 30. The
    // press was used up by the drag and its callback stays silent.
    PressAndDrag(300, 300, 340, 280);
    EXPECT_EQ(140, options->X());
    EXPECT_EQ(30, options->Y());
    EXPECT_EQ(0, g_Presses);
    // Both dialogs cover the point 300, 300, so the first must be gone before the second is
    // pressed there.
    gui.DestroyWindow("DLG_OPTIONS");

    auto* profile = AttachFrame(new KVRDlgProfile, "DLG_PROFILE", 100, 50);
    profile->SetUserCallback(GV_CB_LBUTTON_DOWN, CountPress);
    PressAndDrag(300, 300, 340, 280);
    EXPECT_EQ(100, profile->X());
    EXPECT_EQ(50, profile->Y());
    EXPECT_EQ(1, g_Presses);
}

TEST_F(KVRDlgFramesTest, AHitTestCallbackAnswersBeforeTheClass)
{
    auto* quit = AttachFrame(new KVRDlgQuit, "DLG_QUIT", 0, 0);
    EXPECT_EQ(GV_HIT_CAPTION, quit->HitTest(10, 10));
    quit->SetUserCallback(GV_CB_HIT_TEST, AlwaysClient);
    EXPECT_EQ(GV_HIT_CLIENT, quit->HitTest(10, 10));
    KVRDlgGameType container;
    // The last row of the 768 rows of the container: it answers as client up to its edge, so it
    // cannot be dragged.
    EXPECT_EQ(GV_HIT_CLIENT, container.HitTest(0, 767));
}

// Windows attached later lie on top: the button first, then the backdrop over the whole screen,
// then the dialog over both. That order is what shuts the button off and leaves the dialog usable.
TEST_F(KVRDlgFramesTest, TheBackdropSwallowsPressesAndHoversOutsideItsDialog)
{
    auto* under = Attach<KVRButtonSmall>("DLG_MAINMENU_BTN_PLAY", "PLAY", 20, 20);
    under->SetCallback(CountPress);
    AttachBackdrop("DLG_QUIT");
    auto* quit = AttachFrame(new KVRDlgQuit, "DLG_QUIT", 300, 300);
    auto* yes = Attach<KVRButtonSmall>("DLG_QUIT_BTN_YES", "YES", 20, 20, quit);
    yes->SetCallback(CountKey);

    MoveTo(60, 50);
    EXPECT_EQ(0, under->IsHovered());
    // The backdrop stops the pointer without becoming the hovered window itself; it is disabled,
    // as the next test shows.
    EXPECT_EQ(nullptr, gui.GetHoveredWindow());
    Click();
    EXPECT_EQ(0, g_Presses);
    EXPECT_TRUE(PlayedFiles().empty());

    // The same spot on the dialog's button as on the covered one: 300 + 20 + 40 = 360 and 300 + 20
    // + 30 = 350, against 20 + 40 = 60 and 20 + 30 = 50 above.
    MoveTo(360, 350);
    Click();
    EXPECT_EQ(1, g_Keys) << "the dialog's own button still works";
}

TEST_F(KVRDlgFramesTest, ABackdropDarkensTheScreenOnlyWhenItsColourHasAlpha)
{
    auto* backdrop = new KVRDlgDummy;
    ASSERT_TRUE(gui.AttachWindow("DLG_QUIT_DUMMY", "QUIT_DUMMY", 0, 0, 800, 600, nullptr, 0, backdrop));
    EXPECT_EQ(GVColor(0, 0, 0, 127), backdrop->GetColor());
    EXPECT_EQ(0, backdrop->IsEnabled());
    render.ClearCalls();
    backdrop->Render();
    const auto rects = render.CallsOf(GV_RS_DRAW_RECT_ALT);
    ASSERT_EQ(1u, rects.size());
    EXPECT_EQ((std::vector<int>{0, 0, 800, 600, 1}), rects[0].Ints);
    EXPECT_EQ(GVColor(0, 0, 0, 127), rects[0].CurrentColor);
    EXPECT_FALSE(rects[0].Texturing);
    // Texturing is off for the plain rectangle and must be on again afterwards, or the windows
    // drawn next would lose their pictures.
    EXPECT_TRUE(render.GetState().Texturing);

    backdrop->SetColor(GVColor(255, 255, 255, 0));
    render.ClearCalls();
    backdrop->Render();
    // Alpha alone decides: the colour is white here, yet no rectangle is sent at all.
    EXPECT_TRUE(render.DrawCalls().empty());
}

TEST_F(KVRDlgFramesTest, TheGameTypeContainerDrawsOnlyItsButtons)
{
    auto* container = AttachFrame(new KVRDlgGameType, "DLG_GAMETYPE", 0, 0);
    Attach<KVRButtonSmall>("DLG_GAMETYPE_BTN_BACK", "BACK", 10, 10, container);
    render.ClearCalls();
    container->Render();
    const auto draws = render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV);
    ASSERT_FALSE(draws.empty());
    // The first textured draw is already the button's, so the container has put no picture of its
    // own before it.
    EXPECT_EQ(Cached(1, "KVRBTN_SMALL_TEX"), draws[0].Texture);
    EXPECT_EQ(1u, RectsWith(Cached(1, "KVRBTN_SMALL_TEX")).size());
    container->Hide();
    render.ClearCalls();
    container->Render();
    EXPECT_TRUE(render.DrawCalls().empty());
}

// The new-profile dialog as the game sets it up, with its backdrop and a name field. The base
// constructor has run by then, so the manager is ready and the counts are zero.
class KVRDlgNewProfileTest : public KVRDlgFramesTest
{
protected:
    KVRDlgNewProfileTest()
    {
        AttachBackdrop("DLG_PROFILE_NEW");
        frame = AttachFrame(new KVRDlgNewProfile, "DLG_PROFILE_NEW", 200, 100);
        frame->SetUserCallback(GV_CB_KEY_DOWN, CountFrameKey);
        // A plain child window serves as the field. Its place is relative to the frame at 200,
        // 100, so on the screen it covers 250 to 530 across and 250 to 290 in y; the points used
        // by the tests below follow from this.
        field = gui.CreateWindow(GV_GUI_WINDOW, "DLG_PROFILE_NEW_EDIT", "", 50, 150, 280, 40, frame, 0);
        field->SetStyle(GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD);
        field->SetUserCallback(GV_CB_KEY_DOWN, CountKey);
    }
    GVGUIWindow* frame = nullptr;
    GVGUIWindow* field = nullptr;
};

TEST_F(KVRDlgNewProfileTest, KeysOverTheFrameReachTheNameFieldAsKeysOverTheField)
{
    MoveTo(220, 120); // over the frame, outside the field
    ASSERT_EQ(frame, gui.GetHoveredWindow());
    Key(0x1E);
    EXPECT_EQ(1, g_Keys);
    EXPECT_EQ(1, g_FrameKeys);
    // Called directly to see the return value. This second key is forwarded like the first, so
    // both counts now stand at 2.
    EXPECT_EQ(7, frame->OnKeyDown('a', 0x1E)) << "the frame's own callback answers";

    MoveTo(300, 270); // over the field itself
    ASSERT_EQ(field, gui.GetHoveredWindow());
    Key(0x1E);
    // The field's own key brings it to 3 while the frame stays at 2: a key over the field is
    // handled there once and is not sent through the frame as well.
    EXPECT_EQ(3, g_Keys);
    EXPECT_EQ(2, g_FrameKeys);
}

// The frame forwards the key first and runs its own callback afterwards. When the field's callback
// has destroyed the dialog in between, the frame must stop there, since its members and its
// callback went with it.
TEST_F(KVRDlgNewProfileTest, AForwardedKeyThatClosesTheDialogLeavesTheFrameUntouched)
{
    field->SetUserCallback(GV_CB_KEY_DOWN, CloseNewProfile);
    MoveTo(220, 120);
    Key(0x1C);
    EXPECT_EQ(1, g_Keys);
    // The frame's callback would have counted here if the frame had carried on after the forwarded
    // key.
    EXPECT_EQ(0, g_FrameKeys);
    EXPECT_EQ(nullptr, gui.GetWindow("DLG_PROFILE_NEW"));
    EXPECT_EQ(nullptr, gui.GetWindow("DLG_PROFILE_NEW_EDIT"));
    EXPECT_EQ(nullptr, Cached(0, "KVRDLG_NEWPROFILE_TEX"));
}

TEST_F(KVRDlgNewProfileTest, WithoutANameFieldTheFrameStillAnswersItsOwnCallback)
{
    gui.DestroyWindow("DLG_PROFILE_NEW_EDIT");
    // With no field to forward to, the frame skips that step and returns its own callback's
    // answer, the 7.
    EXPECT_EQ(7, frame->OnKeyDown('a', 0x1E));
    EXPECT_EQ(0, g_Keys);
}

class KVRDlgScreenPicturesTest : public KVRDlgFramesTest
{
protected:
    // The picture's own pixel at (x, y), to tell the backgrounds apart.
    GVColor FilePixel(const char* file, int x, int y)
    {
        std::unique_ptr<GVImage> image(GetImageCodecManager()->LoadImage(file));
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is noted
        // here and the check below keeps the null image from being read.
        EXPECT_NE(nullptr, image) << file;
        if (!image)
            return GVColor();
        const GVRGB rgb = image->GetPixel(x, y);
        return GVColor(rgb.R, rgb.G, rgb.B, 255);
    }
    GVColor TexturePixel(const char* key, int x, int y)
    {
        auto* texture = static_cast<RecordingRenderTexture*>(Cached(0, key));
        // The colour for a missing texture has alpha 4, while FilePixel gives 255 for a picture it
        // could read, so the two cannot match by chance.
        return texture ? texture->PixelAt(x, y) : GVColor(1, 2, 3, 4);
    }
    KVRDlgHelp* OpenHelp(const char* caption)
    {
        auto* help = new KVRDlgHelp;
        gui.AttachWindow("DLG_HELP", caption, 0, 0, 800, 600, nullptr, 0, help);
        return help;
    }
};

TEST_F(KVRDlgScreenPicturesTest, TheHelpBackgroundFollowsTheCaptionWhenItIsLoaded)
{
    const GVColor relax = FilePixel("gui\\help_relax_back.jpg", 400, 300);
    const GVColor quest = FilePixel("gui\\help_quest_back.jpg", 400, 300);
    // If the two backgrounds agreed at this point, the comparisons below would pass whichever
    // picture was loaded.
    ASSERT_NE(relax, quest);

    KVRDlgHelp* help = OpenHelp("HELP RELAX");
    Attach<KVRButtonSmall>("DLG_HELP_BTN_CLOSE", "CLOSE", 10, 10, help);
    render.ClearCalls();
    help->Render();
    const auto whole = render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_ALT);
    ASSERT_EQ(1u, whole.size());
    EXPECT_EQ((std::vector<int>{0, 0, 800, 600}), whole[0].Ints);
    EXPECT_EQ(GVColor(255, 255, 255, 255), whole[0].CurrentColor);
    EXPECT_EQ(1u, RectsWith(Cached(1, "KVRBTN_SMALL_TEX")).size()) << "its children";
    EXPECT_EQ(relax, TexturePixel("KVRDLG_HELP_TEX", 400, 300));

    // Closed as the closer does, then the Quest page.
    gui.DestroyWindow("DLG_HELP");
    KVRDlgHelp::ReleaseSkin();
    // All help pages share this one key, so the old background must be gone before a page with
    // another caption opens, or that page would show it.
    EXPECT_EQ(nullptr, Cached(0, "KVRDLG_HELP_TEX"));
    OpenHelp("HELP QUEST")->Render();
    EXPECT_EQ(quest, TexturePixel("KVRDLG_HELP_TEX", 400, 300));

    // Destroying the page gives its background back too.
    gui.DestroyWindow("DLG_HELP");
    EXPECT_EQ(nullptr, Cached(0, "KVRDLG_HELP_TEX"));
}

TEST_F(KVRDlgScreenPicturesTest, AHelpPageOpenedOverACachedBackgroundShowsIt)
{
    KVRDlgHelp first;
    first.SetCaption("HELP QUEST");
    first.SetSize(800, 600);
    first.Render();
    const GVColor quest = TexturePixel("KVRDLG_HELP_TEX", 400, 300);
    // The first page is still alive and its background still cached. The caption is read when the
    // picture is loaded, so "HELP LOGIC" finds the Quest picture under the shared key and draws
    // that.
    KVRDlgHelp second;
    second.SetCaption("HELP LOGIC");
    second.SetSize(800, 600);
    second.Render();
    EXPECT_EQ(quest, TexturePixel("KVRDLG_HELP_TEX", 400, 300));
}

TEST_F(KVRDlgScreenPicturesTest, AHelpPageWithAnotherCaptionHasNoPicture)
{
    KVRDlgHelp* help = OpenHelp("HELP");
    Attach<KVRButtonSmall>("DLG_HELP_BTN_CLOSE", "CLOSE", 10, 10, help);
    render.ClearCalls();
    help->Render();
    // The caption picks no file, so there is no background, and the button on the page is left out
    // as well.
    EXPECT_TRUE(render.DrawCalls().empty());
    EXPECT_EQ(nullptr, Cached(0, "KVRDLG_HELP_TEX"));
}

TEST_F(KVRDlgScreenPicturesTest, TheMapHidesWithItsButtonsWhileAHelpPageIsOpen)
{
    auto* map = new KVRDlgMap;
    ASSERT_TRUE(gui.AttachWindow("DLG_GAMEMAP", "GAME MAP", 0, 0, 800, 600, nullptr, 0, map));
    Attach<KVRButtonMap>("DLG_GAMEMAP_BTN_1", "1", 100, 100, map);
    // Draws the map alone and returns the textured rectangles of that one draw; RectsWith and
    // Texts after it look at the same calls.
    const auto drawn = [&] {
        render.ClearCalls();
        map->Render();
        return render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV);
    };
    auto draws = drawn();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(Cached(0, "KVRDLG_MAP_TEX"), draws[0].Texture);
    EXPECT_TRUE(SameCell(KVRSkinCell(0, 0, 1, 1), CellOf(draws[0])));
    EXPECT_EQ((std::vector<int>{0, 0, 800, 600}), RectOf(draws[0]));
    EXPECT_EQ(1u, RectsWith(Cached(1, "KVR_BTN_MAP_RED")).size());

    // The help page is attached but never drawn: its being open is enough to hide the map, and
    // closing it is enough to bring the map back.
    OpenHelp("HELP QUEST");
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(render.Texts().empty());
    gui.DestroyWindow("DLG_HELP");
    draws = drawn();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(Cached(0, "KVRDLG_MAP_TEX"), draws[0].Texture);
    KVRDlgMap::ReleaseSkin();
    EXPECT_EQ(nullptr, Cached(0, "KVRDLG_MAP_TEX"));
}

// The screen pictures are loaded 1024 on a side where the device allows it and 512 where it does
// not. A limit of exactly 1024 still gets the full size; the limit of 512 halves it.
TEST_F(KVRDlgScreenPicturesTest, ASmallDeviceGetsTheScreenPicturesAtHalfSize)
{
    const struct
    {
        int maxTexture;
        int side;
    } cases[] = {{2048, 1024}, {1024, 1024}, {512, 512}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maxTexture);
        render.MaxTextureSize = c.maxTexture;
        KVRDlgMap map;
        map.Render();
        KVRDlgHelp help;
        help.SetCaption("HELP RELAX");
        help.Render();
        KVRDlgOptions options;
        options.Render();
        for (const char* key : {"KVRDLG_MAP_TEX", "KVRDLG_HELP_TEX"})
        {
            ASSERT_NE(nullptr, Cached(0, key)) << key;
            EXPECT_EQ(c.side, Cached(0, key)->GetWidth()) << key;
            EXPECT_EQ(c.side, Cached(0, key)->GetHeight()) << key;
        }
        // The dialog skins are 512 wide to begin with, so they fit even the smallest limit tried
        // here.
        EXPECT_EQ(512, Cached(0, "KVRDLG_OPTIONS_TEX")->GetWidth()) << "the skins keep their size";
        // Both pictures must leave the cache before the next round, or one loaded under the old
        // limit would be found again and the new limit never tried.
        KVRDlgMap::ReleaseSkin();
        KVRDlgHelp::ReleaseSkin();
    }
}
}
