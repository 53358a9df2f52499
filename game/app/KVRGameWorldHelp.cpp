// The help pages: one full-screen page a mode with its title, its animated
// demonstrations, the "DON'T SHOW THIS AGAIN" box and OK; from the main menu
// also NEXT and PREV through the Logic, Quest and Relax pages.
#include "game/app/KVRGameWorldHelp.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRDlgHelp.h"
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRHelpCursor.h"
#include "game/controls/KVRHelpIceCube.h"
#include "game/controls/KVRHelpLogicDemo.h"
#include "game/controls/KVRHelpQuestDemo.h"
#include "game/controls/KVRHelpRelaxDemo.h"
#include "game/controls/KVRStaticNumber.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
enum class Page
{
    Logic,
    Quest,
    Relax,
};

struct PageInfo
{
    const char* caption;
    const char* title;
    int32_t KVRProfileBody::*showHelp;
};

const PageInfo& Info(Page page)
{
    static const PageInfo pages[] = {
        {"HELP LOGIC", "LOGIC MODE HELP", &KVRProfileBody::logicShowHelp},
        {"HELP QUEST", "QUEST MODE HELP", &KVRProfileBody::questShowHelp},
        {"HELP RELAX", "RELAX MODE HELP", &KVRProfileBody::relaxShowHelp},
    };
    return pages[static_cast<int>(page)];
}

// The open page, by the caption of "DLG_HELP"; false when none is open or its
// caption names no page.
bool OpenPage(Page* page)
{
    GVGUIManager* gui = GetGUIManager();
    GVGUIWindow* frame = gui ? gui->GetWindow("DLG_HELP") : nullptr;
    if (!frame)
        return false;
    const GVString caption = frame->GetCaption();
    for (Page p : {Page::Logic, Page::Quest, Page::Relax})
        if (caption == Info(p).caption)
        {
            *page = p;
            return true;
        }
    return false;
}

// A demonstration window made with its constructor and handed to the GUI
// manager at a pixel position with no size; null when the id is taken (the
// window is then deleted here).
template <typename T>
T* AttachDemo(GVGUIWindow* parent, const char* id, const char* caption, int x, int y)
{
    GVGUIManager* gui = GetGUIManager();
    auto window = std::make_unique<T>();
    if (!gui || !gui->AttachWindow(id, caption, x, y, 0, 0, parent, 0, window.get()))
        return nullptr;
    return window.release();
}

// A miniature board at its design position with its cells, rows from row 0
// up, each from column 0; -1 for no crystal. The cells listed in ice get
// their flag 0 (a block of ice on them). The view, or null.
KVRFieldView* FieldView(KVRGameWorld& world, GVGUIWindow* frame, const char* id, int x, int y,
                        const std::vector<std::vector<int>>& rows, std::initializer_list<std::pair<int, int>> ice = {})
{
    KVRFieldView* view = world.Control_CreateFieldView(frame, id, x, y);
    if (!view || rows.empty())
        return view;
    const int cols = static_cast<int>(rows.front().size());
    view->SetGrid(cols, static_cast<int>(rows.size()));
    for (size_t j = 0; j < rows.size(); ++j)
        for (int i = 0; i < cols; ++i)
        {
            int flag = 1;
            for (const auto& cell : ice)
                if (cell.first == i && cell.second == static_cast<int>(j))
                    flag = 0;
            view->SetCell(i, static_cast<int>(j), rows[j][static_cast<size_t>(i)], flag);
        }
    return view;
}

// The boxes the pages' pictures draw round their demonstrations, in design
// units (left, bottom, right, top), as the data generator paints them: a
// cursor's caption stands inside the box it is shown in, a board's flying
// ice stays inside its tray.
struct Tray
{
    int x0, y0, x1, y1;
};
constexpr Tray kSlideTray{48, 446, 354, 712};
constexpr Tray kBonusTray{541, 519, 980, 712};
constexpr Tray kIceTray{34, 94, 300, 372};
// The dark plate under the Logic board. Its cursor presses in the board's
// middle, so the captions stand over the board: they keep to its plate, which
// holds the longest whole, instead of reaching past it towards the page's
// text. The match-three pages' captions stand above and beside their smaller
// boards, in the trays.
constexpr Tray kLogicPlate{59, 377, 355, 673};
// What a caption keeps clear of its tray's rounded side, and of a plate's.
constexpr int kTrayMargin = 8;
constexpr int kPlateMargin = 4;

void InBox(KVRHelpCursor* cursor, const Tray& box, int margin)
{
    if (!cursor)
        return;
    cursor->SetCaptionStart(box.x0 + margin);
    cursor->SetCaptionEnd(box.x1 - margin);
}

void LogicDemonstration(KVRGameWorld& world, GVGUIWindow* frame)
{
    world.Control_CreateDotsIndicator(frame, "DLG_HELP_LOGIC_ANI_OK", 750, 421);
    FieldView(world, frame, "DLG_HELP_LOGIC_FIELDEMUL1", 65, 383,
              {{-1, 3, 3, -1}, {3, 5, 5, 3}, {3, 3, 5, 5}, {-1, 3, 3, -1}});
    AttachDemo<KVRHelpLogicDemo>(frame, "DLG_HELP_LOGIC_ANITIMER", "NONE", 0, 0);
    InBox(AttachDemo<KVRHelpCursor>(frame, "DLG_HELP_LOGIC_CURSOR1", "NONE", 100, 100), kLogicPlate, kPlateMargin);
}

// Quest and Relax show the same boards; Quest adds the frozen creature's cube.
template <typename Demo>
void PlayDemonstration(KVRGameWorld& world, GVGUIWindow* frame, bool quest)
{
    const char* const ids[6] = {
        quest ? "DLG_HELP_QUEST_ANITIMER" : "DLG_HELP_RELAX_ANITIMER",
        quest ? "DLG_HELP_QUEST_FIELDEMUL1" : "DLG_HELP_RELAX_FIELDEMUL1",
        quest ? "DLG_HELP_QUEST_CURSOR1" : "DLG_HELP_RELAX_CURSOR1",
        quest ? "DLG_HELP_QUEST_FIELDEMUL2" : "DLG_HELP_RELAX_FIELDEMUL2",
        quest ? "DLG_HELP_QUEST_CURSOR2" : "DLG_HELP_RELAX_CURSOR2",
        quest ? "DLG_HELP_QUEST_FIELDEMUL3" : "DLG_HELP_RELAX_FIELDEMUL3",
    };
    AttachDemo<Demo>(frame, ids[0], "NONE", 0, 0);
    FieldView(world, frame, ids[1], 64, 460, {{0, 1, 2}, {5, 4, 7}, {6, 5, 5}});
    InBox(AttachDemo<KVRHelpCursor>(frame, ids[2], "CURSOR1", 0, 0), kSlideTray, kTrayMargin);
    FieldView(world, frame, ids[3], 555, 533, {{0, 7, 3}, {2, 1, 3}});
    InBox(AttachDemo<KVRHelpCursor>(frame, ids[4], "CURSOR2", 0, 0), kBonusTray, kTrayMargin);
    if (KVRFieldView* ice =
            FieldView(world, frame, ids[5], 64, 147, {{0, 1, 2}, {0, 0, 5}, {2, 3, 4}}, {{0, 1}, {1, 1}}))
        ice->SetFlightBox(kIceTray.x0, kIceTray.y0, kIceTray.x1, kIceTray.y1);
    if (quest)
        AttachDemo<KVRHelpIceCube>(frame, "DLG_HELP_QUEST_ICECUBE", "ICECUBE", 515, 110);
}

void ShowPage(KVRGameWorld& world, Page page)
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui || gui->GetWindow("DLG_HELP"))
        return;
    const PageInfo& info = Info(page);
    const int width = KVRGameWorld::ScreenWidth();
    KVRDlgHelp* frame = AttachDemo<KVRDlgHelp>(nullptr, "DLG_HELP", info.caption, 0, 0);
    if (!frame)
        return;
    frame->SetSize(width, KVRGameWorld::ScreenHeight());

    // One title id on every page.
    if (KVRStaticNumber* title = world.Control_CreateStaticNumber(frame, "DLG_HELP_TITLE_LOGIC", nullptr, 650, 720, 38))
        title->SetCaption(info.title);
    const KVRProfile* profile = KVRField::CurrentProfile();
    const int showHelp = profile ? profile->*info.showHelp : 1;
    world.Control_CreateCheckBox(frame, "DLG_HELP_CHECKBOX", "", 10, 15, OnHelpDontShow, showHelp == 0 ? 1 : 0);
    if (GVGUIStatic* label = world.Control_CreateText(frame, "DLG_HELP_CHECKBOX_STR", "DON'T SHOW THIS AGAIN", 40, 17, 24))
        label->SetTextColor(GVColor(255, 255, 255, 255));
    // OK keeps to the bottom-right corner, in pixels, at every window size.
    if (KVRButtonSmall* ok = world.Control_CreateButtonSmall(frame, "DLG_HELP_BTN_OK", "OK", 0, 5, OnHelpOk))
        ok->SetPos(width - ok->GetSize(nullptr).x - 5, 5);

    switch (page)
    {
    case Page::Logic: LogicDemonstration(world, frame); break;
    case Page::Quest: PlayDemonstration<KVRHelpQuestDemo>(world, frame, true); break;
    case Page::Relax: PlayDemonstration<KVRHelpRelaxDemo>(world, frame, false); break;
    }

    // Only the main menu walks through the pages.
    if (world.screenState == KVR_SCREEN_MAIN_MENU)
    {
        KVRButtonSmall* next = world.Control_CreateButtonSmall(frame, "DLG_HELP_BTN_NEXT", "NEXT >>", 550, 5, OnHelpNext);
        KVRButtonSmall* prev = world.Control_CreateButtonSmall(frame, "DLG_HELP_BTN_PREV", "<< PREV", 400, 5, OnHelpPrev);
        if (page == Page::Logic && prev)
            prev->SetEnabled(0);
        if (page == Page::Relax && next)
            next->SetEnabled(0);
    }
    world.Dialog_Center(frame);
}

void ShowPageOf(KVRGameWorld& world, Page page)
{
    switch (page)
    {
    case Page::Logic: world.Dialog_HelpLogic_Show(); break;
    case Page::Quest: world.Dialog_HelpQuest_Show(); break;
    case Page::Relax: world.Dialog_HelpRelax_Show(); break;
    }
}

// Closes the open page and opens its neighbour (step 1 forward, -1 back);
// nothing past either end.
void Walk(int step)
{
    Page page;
    if (!g_World || !OpenPage(&page))
        return;
    const int next = static_cast<int>(page) + step;
    if (next < 0 || next > 2)
        return;
    g_World->Dialog_Help_Close();
    ShowPageOf(*g_World, static_cast<Page>(next));
}
}

void KVRGameWorld::Dialog_HelpLogic_Show()
{
    ShowPage(*this, Page::Logic);
}

void KVRGameWorld::Dialog_HelpQuest_Show()
{
    ShowPage(*this, Page::Quest);
}

void KVRGameWorld::Dialog_HelpRelax_Show()
{
    ShowPage(*this, Page::Relax);
}

void KVRGameWorld::Dialog_Help_Close()
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui || !gui->GetWindow("DLG_HELP"))
        return;
    KVRDlgHelp::ReleaseSkin();
    gui->DestroyWindow("DLG_HELP");
}

int OnHelpOk(GVGUIWindow*, int, int)
{
    if (g_World)
        g_World->Dialog_Help_Close();
    return 1;
}

int OnHelpDontShow(GVGUIWindow* window, int, int)
{
    auto* box = dynamic_cast<GVGUICheckBox*>(window);
    if (!box)
        if (GVGUIManager* gui = GetGUIManager())
            box = dynamic_cast<GVGUICheckBox*>(gui->GetWindow("DLG_HELP_CHECKBOX"));
    Page page;
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!box || !profile || !OpenPage(&page))
        return 1;
    profile->*Info(page).showHelp = box->IsChecked() ? 0 : 1;
    return 1;
}

int OnHelpNext(GVGUIWindow*, int, int)
{
    Walk(1);
    return 1;
}

int OnHelpPrev(GVGUIWindow*, int, int)
{
    Walk(-1);
    return 1;
}

int OnMainMenuHelp(GVGUIWindow*, int, int)
{
    if (g_World)
        g_World->Dialog_HelpLogic_Show();
    return 1;
}

int OnInGameMenuHelp(GVGUIWindow*, int, int)
{
    if (!g_World)
        return 1;
    g_World->Dialog_InGameMenu_Close();
    switch (g_World->gameMode)
    {
    case KVR_MODE_LOGIC: g_World->Dialog_HelpLogic_Show(); break;
    case KVR_MODE_QUEST: g_World->Dialog_HelpQuest_Show(); break;
    case KVR_MODE_RELAX: g_World->Dialog_HelpRelax_Show(); break;
    default: break;
    }
    return 1;
}
