// The help pages as built: each page's controls with their places and first
// cells, the show-help flag behind the check box, NEXT and PREV from the main
// menu, OK in the corner at every window size, and closing.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorldHelp.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRDlgHelp.h"
#include "game/controls/KVRDotsIndicator.h"
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRHelpCursor.h"
#include "game/controls/KVRHelpIceCube.h"
#include "game/controls/KVRHelpLogicDemo.h"
#include "game/controls/KVRHelpQuestDemo.h"
#include "game/controls/KVRHelpRelaxDemo.h"
#include "game/controls/KVRStaticNumber.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// Each test starts with one player and a game running, so a page opens without NEXT and PREV
// unless the test switches to the main menu screen first. The helpers look controls up by id on
// each call, so no pointer is kept from a page that has since closed.
class Help : public KVRWorldTest
{
protected:
    Help()
    {
        world->profiles.resize(1);
        world->currentProfile = 0;
        // The tests that compare a page's whole control list depend on this screen; on the main
        // menu the two extra buttons would be in the list too.
        world->screenState = KVR_SCREEN_GAME;
    }

    GVGUIWindow* Window(const std::string& id) { return gui.GetWindow(id); }
    KVRProfile& Player() { return world->profiles[0]; }
    // With no page open this gives an empty string, so a comparison fails with a readable message
    // instead of dereferencing null.
    std::string PageCaption()
    {
        GVGUIWindow* frame = Window("DLG_HELP");
        return frame ? frame->GetCaption() : "";
    }
    // The window must exist, as nothing checks for null here. For the NEXT and PREV buttons that
    // means a page opened from the main menu.
    bool Enabled(const std::string& id) { return Window(id)->IsEnabled() != 0; }

    // The page's controls in order: id, class, pixel position and caption.
    struct Control
    {
        std::string id;
        std::string type;
        int x, y;
        std::string caption;
        // The member-wise comparison lets a whole vector of controls be checked at once, so a
        // missing, extra, moved or reordered control fails the test.
        bool operator==(const Control&) const = default;
    };
    // Needs an open page, since the frame is dereferenced unchecked.
    std::vector<Control> Controls()
    {
        std::vector<Control> controls;
        for (GVGUIWindow* child : *Window("DLG_HELP")->GetChildren())
        {
            const GVPoint at = child->GetPos(nullptr);
            // typeid on the dereferenced pointer names the object's real class, not GVGUIWindow,
            // so a control built as the wrong class shows up even when its id and place are right.
            controls.push_back({child->GetName(), typeid(*child).name(), at.x, at.y, child->GetCaption()});
        }
        return controls;
    }

    // The view's cells by row, row 0 first, each from column 0: crystal type,
    // or 10 + type for a cell with ice.
    std::vector<std::vector<int>> Cells(const std::string& id)
    {
        // A missing window and one of another class both end as null here and give an empty board,
        // which matches none of the expected ones.
        auto* view = dynamic_cast<KVRFieldView*>(Window(id));
        std::vector<std::vector<int>> rows;
        if (!view)
            return rows;
        for (int j = 0; j < view->Rows(); ++j)
        {
            rows.emplace_back();
            for (int i = 0; i < view->Columns(); ++i)
            {
                const KVRFieldViewCell* cell = view->Cell(i, j);
                // Adding 10 keeps ice and type in one number: {10, 10, 5} is two iced cells of
                // type 0 followed by a type 5 without ice. A type of -1 without ice stays -1.
                rows.back().push_back(cell->noIce ? cell->type : 10 + cell->type);
            }
        }
        return rows;
    }
};

// Gives the same string that Controls() records for an object whose real class is T. The text
// itself depends on the compiler, so it is only compared, never spelled out.
template <typename T>
std::string Type()
{
    return typeid(T).name();
}

// One row per help page, so that a test can run the same steps on all three.
struct PageCase
{
    const char* caption;
    std::function<void(KVRGameWorld&)> show;
    // A pointer to member picks the page's own flag out of whichever profile is current, as in
    // Player().*page.flag, and also tells the pages apart when the other flags are checked.
    int32_t KVRProfileBody::*flag;
    // The game mode whose in-game menu must lead to this page.
    int mode;
};

const PageCase kPages[] = {
    {"HELP LOGIC", [](KVRGameWorld& w) { w.Dialog_HelpLogic_Show(); }, &KVRProfileBody::logicShowHelp, KVR_MODE_LOGIC},
    {"HELP QUEST", [](KVRGameWorld& w) { w.Dialog_HelpQuest_Show(); }, &KVRProfileBody::questShowHelp, KVR_MODE_QUEST},
    {"HELP RELAX", [](KVRGameWorld& w) { w.Dialog_HelpRelax_Show(); }, &KVRProfileBody::relaxShowHelp, KVR_MODE_RELAX},
};
}

TEST_F(Help, TheLogicPageHoldsItsTitleBoxOkAndDemonstration)
{
    world->Dialog_HelpLogic_Show();
    GVGUIWindow* frame = Window("DLG_HELP");
    // Stops the test here if the frame is missing, because the lines below dereference it.
    ASSERT_NE(dynamic_cast<KVRDlgHelp*>(frame), nullptr);
    EXPECT_EQ(frame->GetCaption(), "HELP LOGIC");
    EXPECT_EQ(frame->GetPos(nullptr).x, 0);
    EXPECT_EQ(frame->GetPos(nullptr).y, 0);
    EXPECT_EQ(frame->GetSize(nullptr).x, 1024);
    EXPECT_EQ(frame->GetSize(nullptr).y, 768);
    // The order is part of the check. OK stands at x = 1024 - 137 - 5 = 882, which is its width of
    // 137 and a margin of 5 in from the right edge.
    EXPECT_EQ(Controls(), (std::vector<Control>{
                              {"DLG_HELP_TITLE_LOGIC", Type<KVRStaticNumber>(), 650, 720, "LOGIC MODE HELP"},
                              {"DLG_HELP_CHECKBOX", Type<KVRCheckBox>(), 10, 15, ""},
                              {"DLG_HELP_CHECKBOX_STR", Type<GVGUIStatic>(), 40, 17, "DON'T SHOW THIS AGAIN"},
                              {"DLG_HELP_BTN_OK", Type<KVRButtonSmall>(), 1024 - 137 - 5, 5, "OK"},
                              {"DLG_HELP_LOGIC_ANI_OK", Type<KVRDotsIndicator>(), 750, 421, "CAPTION NOT EXISTS"},
                              {"DLG_HELP_LOGIC_FIELDEMUL1", Type<KVRFieldView>(), 65, 383, "CAPTION NOT EXISTS"},
                              {"DLG_HELP_LOGIC_ANITIMER", Type<KVRHelpLogicDemo>(), 0, 0, "NONE"},
                              {"DLG_HELP_LOGIC_CURSOR1", Type<KVRHelpCursor>(), 100, 100, "NONE"},
                          }));
    auto* title = dynamic_cast<KVRStaticNumber*>(Window("DLG_HELP_TITLE_LOGIC"));
    EXPECT_EQ(title->GetFontHeight(), 38);
    auto* label = dynamic_cast<GVGUIStatic*>(Window("DLG_HELP_CHECKBOX_STR"));
    EXPECT_EQ(label->GetFontHeight(), 24);
    // A board of four rows by four columns with -1 in its corners; no cell reaches 10, so none has
    // ice.
    EXPECT_EQ(Cells("DLG_HELP_LOGIC_FIELDEMUL1"),
              (std::vector<std::vector<int>>{{-1, 3, 3, -1}, {3, 5, 5, 3}, {3, 3, 5, 5}, {-1, 3, 3, -1}}));
}

TEST_F(Help, TheQuestAndRelaxPagesShowTheSameBoardsAndQuestItsCube)
{
    // Both pages go through one list of expectations, in which only the title's caption, the id
    // prefix, the demonstration's class and the ice cube differ.
    for (bool quest : {true, false})
    {
        SCOPED_TRACE(quest ? "Quest" : "Relax");
        if (quest)
            world->Dialog_HelpQuest_Show();
        else
            world->Dialog_HelpRelax_Show();
        const std::string tag = quest ? "DLG_HELP_QUEST_" : "DLG_HELP_RELAX_";
        // The title keeps the id DLG_HELP_TITLE_LOGIC on these pages as well, so it is written out
        // and not built from the tag.
        std::vector<Control> want = {
            {"DLG_HELP_TITLE_LOGIC", Type<KVRStaticNumber>(), 650, 720, quest ? "QUEST MODE HELP" : "RELAX MODE HELP"},
            {"DLG_HELP_CHECKBOX", Type<KVRCheckBox>(), 10, 15, ""},
            {"DLG_HELP_CHECKBOX_STR", Type<GVGUIStatic>(), 40, 17, "DON'T SHOW THIS AGAIN"},
            {"DLG_HELP_BTN_OK", Type<KVRButtonSmall>(), 1024 - 137 - 5, 5, "OK"},
            {tag + "ANITIMER", quest ? Type<KVRHelpQuestDemo>() : Type<KVRHelpRelaxDemo>(), 0, 0, "NONE"},
            {tag + "FIELDEMUL1", Type<KVRFieldView>(), 64, 460, "CAPTION NOT EXISTS"},
            {tag + "CURSOR1", Type<KVRHelpCursor>(), 0, 0, "CURSOR1"},
            {tag + "FIELDEMUL2", Type<KVRFieldView>(), 555, 533, "CAPTION NOT EXISTS"},
            {tag + "CURSOR2", Type<KVRHelpCursor>(), 0, 0, "CURSOR2"},
            {tag + "FIELDEMUL3", Type<KVRFieldView>(), 64, 147, "CAPTION NOT EXISTS"},
        };
        // The cube is appended because it comes last among the Quest page's children; Relax must
        // not have one.
        if (quest)
            want.push_back({"DLG_HELP_QUEST_ICECUBE", Type<KVRHelpIceCube>(), 515, 110, "ICECUBE"});
        EXPECT_EQ(Controls(), want);
        EXPECT_EQ(Cells(tag + "FIELDEMUL1"), (std::vector<std::vector<int>>{{0, 1, 2}, {5, 4, 7}, {6, 5, 5}}));
        EXPECT_EQ(Cells(tag + "FIELDEMUL2"), (std::vector<std::vector<int>>{{0, 7, 3}, {2, 1, 3}}));
        // Only the third board has ice, on the first two cells of its middle row.
        EXPECT_EQ(Cells(tag + "FIELDEMUL3"), (std::vector<std::vector<int>>{{0, 1, 2}, {10, 10, 5}, {2, 3, 4}}));
        // A page that is still open blocks the next one, so without this the Relax round would be
        // looking at the Quest page.
        world->Dialog_Help_Close();
    }
}

TEST_F(Help, TheBoxSetsTheShowHelpFlagOfItsOwnPage)
{
    for (const PageCase& page : kPages)
    {
        SCOPED_TRACE(page.caption);
        // The box has to work the same whether the page was opened during a game or from the main
        // menu, where it also carries NEXT and PREV.
        for (int screen : {KVR_SCREEN_GAME, KVR_SCREEN_MAIN_MENU})
        {
            world->screenState = screen;
            // A fresh profile has all three flags at 1. Starting from it in each round keeps the
            // previous page's changes out of the check on the other flags.
            world->profiles.assign(1, KVRProfile{});
            // The box says "don't show", so it is the inverse of the flag: 0 must open it ticked.
            Player().*page.flag = 0;
            page.show(*world);
            auto* box = dynamic_cast<GVGUICheckBox*>(Window("DLG_HELP_CHECKBOX"));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsChecked()) << "a page the player turned off opens ticked";
            box->SetChecked(0);
            // SetChecked alone is not what the test relies on to change the profile; the handler
            // is called by hand and takes the new state from the box. Unticked gives 1, ticked
            // gives 0.
            EXPECT_EQ(OnHelpDontShow(box, 0, 0), 1);
            EXPECT_EQ(Player().*page.flag, 1);
            box->SetChecked(1);
            OnHelpDontShow(box, 0, 0);
            EXPECT_EQ(Player().*page.flag, 0);
            for (const PageCase& other : kPages)
            {
                // Comparing the member pointers skips the page under test. The other two flags
                // must still hold the fresh profile's 1.
                if (other.flag != page.flag)
                {
                    EXPECT_EQ(Player().*other.flag, 1) << other.caption;
                }
            }
            // The box is set from the flag when a page opens, so the page must go before the fresh
            // profile can show an unticked one.
            world->Dialog_Help_Close();
            // A new player's page opens unticked.
            world->profiles.assign(1, KVRProfile{});
            page.show(*world);
            EXPECT_FALSE(dynamic_cast<GVGUICheckBox*>(Window("DLG_HELP_CHECKBOX"))->IsChecked());
            world->Dialog_Help_Close();
        }
    }
}

TEST_F(Help, FromTheMainMenuNextAndPrevWalkThroughThePages)
{
    world->screenState = KVR_SCREEN_MAIN_MENU;
    EXPECT_EQ(OnMainMenuHelp(nullptr, 0, 0), 1);
    // One press and the state expected after it. A null press checks the page as the main menu
    // opened it.
    struct Step
    {
        int (*press)(GVGUIWindow*, int, int);
        const char* page;
        bool prev, next;
    };
    // The walk goes Logic, Quest, Relax and back. One press too many at each end must leave the
    // page where it is, with no wrap from Relax to Logic or the other way round.
    const Step steps[] = {
        {nullptr, "HELP LOGIC", false, true}, {OnHelpNext, "HELP QUEST", true, true},
        {OnHelpNext, "HELP RELAX", true, false}, {OnHelpNext, "HELP RELAX", true, false},
        {OnHelpPrev, "HELP QUEST", true, true}, {OnHelpPrev, "HELP LOGIC", false, true},
        {OnHelpPrev, "HELP LOGIC", false, true},
    };
    for (const Step& step : steps)
    {
        if (step.press)
        {
            // The NEXT button is passed for PREV presses too, so the direction comes from the
            // handler that is called, not from the window it gets.
            EXPECT_EQ(step.press(Window("DLG_HELP_BTN_NEXT"), 0, 0), 1);
        }
        SCOPED_TRACE(step.page);
        EXPECT_EQ(PageCaption(), step.page);
        // At the ends of the walk the button is still there but disabled, so it can be looked up
        // on each of the pages.
        EXPECT_EQ(Enabled("DLG_HELP_BTN_PREV"), step.prev);
        EXPECT_EQ(Enabled("DLG_HELP_BTN_NEXT"), step.next);
        EXPECT_EQ(Window("DLG_HELP_BTN_NEXT")->GetPos(nullptr).x, 550);
        EXPECT_EQ(Window("DLG_HELP_BTN_PREV")->GetPos(nullptr).x, 400);
        EXPECT_EQ(Window("DLG_HELP_BTN_NEXT")->GetCaption(), "NEXT >>");
        EXPECT_EQ(Window("DLG_HELP_BTN_PREV")->GetCaption(), "<< PREV");
    }
    // During a game the pages have neither.
    world->Dialog_Help_Close();
    // Whether the buttons exist is decided by the screen at the time a page opens, so the screen
    // is switched before the next page is shown.
    world->screenState = KVR_SCREEN_GAME;
    world->Dialog_HelpQuest_Show();
    EXPECT_EQ(Window("DLG_HELP_BTN_NEXT"), nullptr);
    EXPECT_EQ(Window("DLG_HELP_BTN_PREV"), nullptr);
}

TEST_F(Help, OkStaysInTheCornerAndTheDemonstrationFollowsTheScreen)
{
    // Expected pixels for one window size, worked out by hand instead of with the game's scaling
    // functions.
    struct Case
    {
        int width, height;
        int okX, okWidth;
        int titleX, titleY, titleHeight;
        int viewX, viewY;
    };
    // Places are scaled from 1024 by 768 and cut to whole pixels. At 800 by 600 the title's x is
    // 650 * 800 / 1024 = 507.8, so 507, and its y is 720 * 600 / 768 = 562.5, so 562. The font
    // follows the width: 38 * 1280 / 1024 = 47.5, so 47. OK narrows to 107 in the small window but
    // stays at 137 in the large one.
    for (const Case& c : {Case{800, 600, 800 - 107 - 5, 107, 507, 562, 29, 50, 299},
                          Case{1024, 768, 1024 - 137 - 5, 137, 650, 720, 38, 65, 383},
                          Case{1280, 1024, 1280 - 137 - 5, 137, 812, 960, 47, 81, 510}})
    {
        SCOPED_TRACE(c.width);
        // The window is sized before the page opens, because the page is laid out for the size it
        // finds then.
        SetWindow(c.width, c.height);
        world->Dialog_HelpQuest_Show();
        EXPECT_EQ(Window("DLG_HELP")->GetSize(nullptr).x, c.width);
        EXPECT_EQ(Window("DLG_HELP")->GetSize(nullptr).y, c.height);
        GVGUIWindow* ok = Window("DLG_HELP_BTN_OK");
        EXPECT_EQ(ok->GetPos(nullptr).x, c.okX);
        // The margin of 5 is in real pixels and does not scale with the window.
        EXPECT_EQ(ok->GetPos(nullptr).y, 5);
        EXPECT_EQ(ok->GetSize(nullptr).x, c.okWidth);
        auto* title = dynamic_cast<KVRStaticNumber*>(Window("DLG_HELP_TITLE_LOGIC"));
        EXPECT_EQ(title->GetPos(nullptr).x, c.titleX);
        EXPECT_EQ(title->GetPos(nullptr).y, c.titleY);
        EXPECT_EQ(title->GetFontHeight(), c.titleHeight);
        // The Quest page's first board at design (65, 383) is the Logic
        // page's; Quest's at (64, 460) is checked by its own scaling here.
        EXPECT_EQ(Window("DLG_HELP_QUEST_FIELDEMUL1")->GetPos(nullptr).x, KVRGameWorld::ScreenScaleX(64));
        EXPECT_EQ(Window("DLG_HELP_QUEST_FIELDEMUL1")->GetPos(nullptr).y, KVRGameWorld::ScreenScaleY(460));
        // Unlike the boards, the cube's window reports 515, 110 at all three sizes.
        EXPECT_EQ(Window("DLG_HELP_QUEST_ICECUBE")->GetPos(nullptr).x, 515);
        EXPECT_EQ(Window("DLG_HELP_QUEST_ICECUBE")->GetPos(nullptr).y, 110);
        world->Dialog_Help_Close();
        world->Dialog_HelpLogic_Show();
        EXPECT_EQ(Window("DLG_HELP_LOGIC_FIELDEMUL1")->GetPos(nullptr).x, c.viewX);
        EXPECT_EQ(Window("DLG_HELP_LOGIC_FIELDEMUL1")->GetPos(nullptr).y, c.viewY);
        world->Dialog_Help_Close();
    }
}

TEST_F(Help, OnePageAtATimeAndClosingTakesItsPictureAlong)
{
    world->Dialog_HelpRelax_Show();
    // Asking for a second page while one is open does nothing: Relax stays and Logic is not
    // queued.
    world->Dialog_HelpLogic_Show();
    EXPECT_EQ(PageCaption(), "HELP RELAX");
    auto* picture = new RecordingRenderTexture(&render);
    // The entry is put in by hand so that closing has a picture to remove.
    world->texturesDialog["KVRDLG_HELP_TEX"] = picture;
    EXPECT_EQ(OnHelpOk(Window("DLG_HELP_BTN_OK"), 0, 0), 1);
    EXPECT_EQ(Window("DLG_HELP"), nullptr);
    // The controls go with their frame, so a later page can use the same ids again.
    EXPECT_EQ(Window("DLG_HELP_RELAX_FIELDEMUL1"), nullptr);
    EXPECT_EQ(world->texturesDialog.count("KVRDLG_HELP_TEX"), 0u);
    // Nothing to close.
    world->Dialog_Help_Close();
    // Shows that the block on a second page ends with the close, and that closing twice has done
    // no harm to the next opening.
    world->Dialog_HelpLogic_Show();
    EXPECT_EQ(PageCaption(), "HELP LOGIC");
}

TEST_F(Help, TheInGameMenusHelpOpensThePageOfTheGame)
{
    for (const PageCase& page : kPages)
    {
        // The page is chosen by the mode alone; the screen is still the game screen set by the
        // fixture, which is why NEXT must be absent.
        world->gameMode = page.mode;
        EXPECT_EQ(OnInGameMenuHelp(nullptr, 0, 0), 1);
        EXPECT_EQ(PageCaption(), page.caption);
        EXPECT_EQ(Window("DLG_HELP_BTN_NEXT"), nullptr);
        // Left open, this page would block the next mode's page and its caption would be compared
        // instead.
        world->Dialog_Help_Close();
    }
}
