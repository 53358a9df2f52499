// The Logic panel beside the board: the target picture, the five puzzles of
// the page with their miniatures and solved marks, the page selector and MENU;
// the pages that unlock as puzzles are solved; and the solved dialog.
#include "game/app/KVRGameWorldLogicMenu.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldPanels.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldHost.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRButtonLogicTri.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRDlgGameMenuLogic.h"
#include "game/controls/KVRDlgLogicSolved.h"
#include "game/controls/KVRLogicItemsPreview.h"
#include "game/controls/KVRWindowById.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Builds the Logic panel and carries out what its buttons ask for. The selector holds the page on
// view, the field holds the puzzle on the board, and the profile holds the solved flags and the
// place to resume. A puzzle is numbered from 0 as five times its page plus its place on that page,
// and every button turns its click into such a number. Unlocked pages are counted from the solved
// flags, while the miniatures are read from the level files. The callbacks find the world through
// g_World and return 1 even when there is nothing to do.
constexpr const char* kPanel = "DLG_GAMEMENULOGIC";
constexpr const char* kSelector = "DLG_GAMEMENULOGIC2_BUTTONTRI";
constexpr const char* kSolved = "DLG_GAMEMENULOGIC_SOLVED";
constexpr int kButtonX[5] = {22, 66, 110, 154, 198};
constexpr int kPuzzlesPerPage = 5;
// The profile keeps one solved flag per puzzle for this many.
constexpr int kSolvedFlags = 100;

// Puzzles that exist: in the Logic list and within the solved flags.
int PuzzleCount(const KVRGameWorld& world)
{
    // The cap keeps each puzzle number below this count a valid index into logicSolved, however
    // long the list grows.
    return std::min(static_cast<int>(world.levelLists[KVR_MODE_LOGIC].size()), kSolvedFlags);
}

int PageTotal(const KVRGameWorld& world)
{
    // The division drops an unfinished last page: 23 puzzles make 4 pages, and puzzles 20 to 22
    // get none.
    return static_cast<int>(world.levelLists[KVR_MODE_LOGIC].size()) / kPuzzlesPerPage;
}

bool Solved(const KVRProfile* profile, int puzzle)
{
    // The range is tested before the array is read. Without a profile, or with a number outside
    // the flags, a puzzle counts as unsolved.
    return profile && puzzle >= 0 && puzzle < kSolvedFlags && profile->logicSolved[puzzle];
}

KVRButtonLogicTri* Selector()
{
    // The selector is looked up by its id on each call instead of being kept, so callers must test
    // for null.
    return KVRWindowById<KVRButtonLogicTri>(kSelector);
}

void LoadPuzzle(KVRGameWorld& world, int puzzle)
{
    // Numbers outside the list are dropped here, so callers can pass a computed number without
    // checking it first.
    if (world.field && puzzle >= 0 && puzzle < PuzzleCount(world))
        world.field->LoadLevelNumber(puzzle);
}

int OnLogicSmallButton(int k)
{
    KVRGameWorld* world = g_World;
    if (!world)
        return 1;
    // Closing comes before loading, because loading a solved puzzle asks for the dialog again and
    // that request is ignored while the old one is open.
    world->Dialog_LogicSolved_Close();
    // k runs from 1 to 5, hence the minus one: button 3 on page 2 loads 5 * 2 + 3 - 1 = puzzle 12.
    if (KVRButtonLogicTri* selector = Selector())
        LoadPuzzle(*world, kPuzzlesPerPage * selector->GetPage() + k - 1);
    return 1;
}

// A control of the design size at a design place inside its parent, both
// scaled by the window (the panel's controls without a factory of their own).
template <typename T>
T* AttachScaled(GVGUIWindow* parent, const char* id, const char* caption, int x, int y)
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui)
        return nullptr;
    // The pointer owns the control until the manager has accepted it. A failed attach destroys it
    // on return; after a successful one release gives up ownership, so the caller must not delete
    // the result.
    auto control = std::make_unique<T>();
    const KVRSize size = T::GetDefaultSize();
    if (!gui->AttachWindow(id, caption, KVRGameWorld::ScreenScaleX(x), KVRGameWorld::ScreenScaleY(y),
                           KVRGameWorld::ScreenScaleX(size.width), KVRGameWorld::ScreenScaleY(size.height), parent, 0,
                           control.get()))
        return nullptr;
    return control.release();
}
}

void KVRGameWorld::Dialog_GameMenuLogic_Show()
{
    if (Dialog_IsOpen(kPanel))
        return;
    const KVRSize size = KVRDlgGameMenuLogic::GetDefaultSize();
    GVGUIWindow* panel = Panel_Attach(std::make_unique<KVRDlgGameMenuLogic>(), kPanel, "GAME MENU LOGIC",
                                      ScreenScaleX(770), ScreenScaleY(87), ScreenScaleX(size.width),
                                      ScreenScaleY(size.height));
    if (!panel)
        return;
    AttachScaled<KVRLogicItemsPreview>(panel, "DLG_GAMEMENULOGIC_PREVIEW", "GAME MENU LOGIC PREVIEW", 44, 302);
    constexpr ControlCallback kButtons[5] = {OnLogicSmallButton1, OnLogicSmallButton2, OnLogicSmallButton3,
                                             OnLogicSmallButton4, OnLogicSmallButton5};
    // The ids end in 1 to 5 while the arrays count from 0. LogicMenu_LoadPage builds the same ids
    // to find these buttons, so both places must change together.
    for (int i = 0; i < 5; ++i)
        Control_CreateButtonLogicSmall(panel, "DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(i + 1), "", kButtonX[i],
                                       237, kButtons[i]);
    if (auto* selector = AttachScaled<KVRButtonLogicTri>(panel, kSelector, "TRI BUTTON", 27, 120))
    {
        const int pages = PageTotal(*this);
        // This is the limit set by the list; the number of pages unlocked so far is set separately
        // by LogicMenu_UpdatePages.
        selector->SetPageMax(pages);
        selector->SetPageCallback(OnLogicPageChanged);
        // A profile saved with a longer list may name a page this one lacks.
        const KVRProfile* profile = KVRField::CurrentProfile();
        // With 4 pages a saved page 7 becomes 3. The inner max keeps the upper bound at 0 for an
        // empty list, since std::clamp needs a bound no lower than the first.
        selector->SetPage(std::clamp(profile ? profile->logicPage : 0, 0, std::max(pages - 1, 0)));
    }
    Control_CreateButtonGameLogicMenu(panel, "DLG_GAMEMENU_BTN_MENU", "MENU", 26, 57, OnGameMenuMenu);
}

void KVRGameWorld::Dialog_GameMenuLogic_Close()
{
    // The mode must still be Logic when this is called; otherwise nothing is saved and the panel
    // is not closed.
    if (gameMode != KVR_MODE_LOGIC)
        return;
    if (KVRProfile* profile = KVRField::CurrentProfile())
    {
        // The page is read from the live selector, so it has to be saved before the panel is
        // closed below.
        if (KVRButtonLogicTri* selector = Selector())
            profile->logicPage = selector->GetPage();
        if (field)
            profile->logicLevel = field->levelIndex;
    }
    Dialog_LogicSolved_Close();
    Dialog_Close(kPanel, KVRDlgGameMenuLogic::ReleaseSkin);
}

void KVRGameWorld::LogicMenu_UpdatePages()
{
    KVRButtonLogicTri* selector = Selector();
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!selector || !profile)
        return;
    // A page opens when every page before it has three of its five solved.
    int pages = 1;
    // Counting stops at the first page with fewer than three solved. Pages with 5, 3, 2 and 5
    // solved give 3 open pages: the third stops the count, and the fourth adds nothing.
    for (int group = 0; group < kSolvedFlags / kPuzzlesPerPage; ++group)
    {
        int solved = 0;
        for (int i = 0; i < kPuzzlesPerPage; ++i)
            solved += profile->logicSolved[kPuzzlesPerPage * group + i] ? 1 : 0;
        if (solved < 3)
            break;
        ++pages;
    }
    // All twenty pages with three solved would count a page the list does not
    // have; its new-page flag could never be cleared by turning to it.
    pages = std::min(pages, std::max(PageTotal(*this), 1));
    // The comparison needs the selector's old count, so it must come before SetPageCount. A count
    // made without logicSolveRecount updates the selector but leaves the flag alone.
    if (logicSolveRecount && pages > selector->GetPageCount())
        profile->logicNewPage = 1;
    selector->SetPageCount(pages);
}

void KVRGameWorld::LogicMenu_LoadPage()
{
    KVRButtonLogicTri* selector = Selector();
    if (!selector)
        return;
    const KVRProfile* profile = KVRField::CurrentProfile();
    const int first = kPuzzlesPerPage * selector->GetPage();
    for (int i = 0; i < kPuzzlesPerPage; ++i)
    {
        const int puzzle = first + i;
        // Past the end of the list the remaining buttons are left as they were.
        if (puzzle < 0 || puzzle >= PuzzleCount(*this))
            return;
        // A puzzle whose file is missing or damaged stops the filling: this
        // button and the ones after it keep what they showed.
        std::vector<uint8_t> bytes;
        int32_t layout[100] = {};
        const std::string& name = levelLists[KVR_MODE_LOGIC][static_cast<size_t>(puzzle)];
        // Reading and decoding both have to succeed before the button is touched, so a half-read
        // layout never reaches a miniature.
        if (!FieldHost().ReadFile("Levels\\" + name + ".lvl", &bytes, KVRField::LevelFileMost) ||
            !KVRField::ReadLevelLayout(bytes, KVR_MODE_LOGIC, layout))
            return;
        auto* button = KVRWindowById<KVRButtonLogicSmall>("DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(i + 1));
        // A missing button skips only itself, unlike a bad file, which ends the loop.
        if (!button)
            continue;
        button->SetPreview(layout);
        button->SetSolved(Solved(profile, puzzle) ? 1 : 0);
    }
}

int KVRGameWorld::LogicMenu_StartPuzzle()
{
    const KVRProfile* profile = KVRField::CurrentProfile();
    const int last = profile ? profile->logicLevel : 0;
    // The saved puzzle wins while the list still has it; otherwise play starts at the first puzzle
    // of the selector's page. Without a profile the saved number counts as 0.
    if (last >= 0 && last < PuzzleCount(*this))
        return last;
    const KVRButtonLogicTri* selector = Selector();
    return selector ? kPuzzlesPerPage * selector->GetPage() : 0;
}

void KVRGameWorld::Dialog_LogicSolved_Show()
{
    // Repeated requests while the dialog is open do nothing, which OnLogicSolvedAgain relies on.
    if (Dialog_IsOpen(kSolved))
        return;
    const KVRSize size = KVRDlgLogicSolved::GetDefaultSize();
    GVGUIWindow* dialog = Panel_Attach(std::make_unique<KVRDlgLogicSolved>(), kSolved, "GAME MENU LOGIC SOLVED",
                                       ScreenScaleX(165), ScreenScaleY(190), ScreenScaleX(size.width),
                                       ScreenScaleY(size.height));
    if (!dialog)
        return;
    Control_CreateButtonSmallStretched(dialog, "DLG_GAMEMENULOGIC_SOLVED_AGAIN", "AGAIN", 80, 115,
                                       OnLogicSolvedAgain);
    KVRButtonSmall* next = Control_CreateButtonSmallStretched(dialog, "DLG_GAMEMENULOGIC_SOLVED_NEXT", "NEXT", 230,
                                                              115, OnLogicSolvedNext);
    const KVRProfile* profile = KVRField::CurrentProfile();
    // Both ends are included, so 40 to 44 covers five puzzles. Only flags already set are counted,
    // so a new solve must be recorded before the dialog is shown.
    const auto solvedIn = [profile](int from, int to) {
        int count = 0;
        for (int puzzle = from; puzzle <= to; ++puzzle)
            count += Solved(profile, puzzle) ? 1 : 0;
        return count;
    };
    if (next)
        next->SetEnabled(solvedIn(0, kSolvedFlags - 1) < kSolvedFlags ? 1 : 0);
    // Puzzles 40 to 44 are the ninth page, and three solved is the same mark that
    // LogicMenu_UpdatePages asks of a page before the next opens. These tests run at each opening,
    // so a trophy is requested again while its condition holds.
    if (solvedIn(40, 44) >= 3)
        Trophy_GetStart(KVR_TROPHY_LOGIC_LEVEL_10);
    if (solvedIn(0, 49) == 50)
        Trophy_GetStart(KVR_TROPHY_LOGIC_HALF);
    if (solvedIn(0, 99) == kSolvedFlags)
        Trophy_GetStart(KVR_TROPHY_LOGIC_COMPLETED);
}

void KVRGameWorld::Dialog_LogicSolved_Close()
{
    Dialog_Close(kSolved, KVRDlgLogicSolved::ReleaseSkin);
}

int KVRGameWorld::OnLogicPageChanged(GVGUIWindow*, int, int)
{
    KVRGameWorld* world = g_World;
    KVRButtonLogicTri* selector = Selector();
    if (!world || !selector)
        return 1;
    world->Dialog_LogicSolved_Close();
    world->LogicMenu_LoadPage();
    const int page = selector->GetPage();
    // Only turning to the last unlocked page clears the new-page mark: with 4 pages open, that is
    // page 3.
    if (KVRProfile* profile = KVRField::CurrentProfile(); profile && page == selector->GetPageCount() - 1)
        profile->logicNewPage = 0;
    LoadPuzzle(*world, kPuzzlesPerPage * page);
    return 1;
}

int OnLogicSmallButton1(GVGUIWindow*, int, int)
{
    return OnLogicSmallButton(1);
}

int OnLogicSmallButton2(GVGUIWindow*, int, int)
{
    return OnLogicSmallButton(2);
}

int OnLogicSmallButton3(GVGUIWindow*, int, int)
{
    return OnLogicSmallButton(3);
}

int OnLogicSmallButton4(GVGUIWindow*, int, int)
{
    return OnLogicSmallButton(4);
}

int OnLogicSmallButton5(GVGUIWindow*, int, int)
{
    return OnLogicSmallButton(5);
}

int OnLogicSolvedAgain(GVGUIWindow*, int, int)
{
    KVRGameWorld* world = g_World;
    if (!world)
        return 1;
    // Loading a solved puzzle asks for this dialog again; it is still open
    // then, and closed after.
    if (world->field)
        LoadPuzzle(*world, world->field->levelIndex);
    world->Dialog_LogicSolved_Close();
    return 1;
}

int OnLogicSolvedNext(GVGUIWindow*, int, int)
{
    KVRGameWorld* world = g_World;
    if (!world)
        return 1;
    world->Dialog_LogicSolved_Close();
    if (!world->field)
        return 1;
    // The page comes from the puzzle on the board, not from the selector: puzzle 13 is on page 2.
    const int page = world->field->levelIndex / kPuzzlesPerPage;
    if (page < 0 || page >= kSolvedFlags / kPuzzlesPerPage)
        return 1;
    const KVRProfile* profile = KVRField::CurrentProfile();
    int next = -1;
    // The search starts at the top of the page, not after the current puzzle, so from puzzle 13 an
    // unsolved 10 is found before 14.
    for (int puzzle = kPuzzlesPerPage * page; puzzle < PuzzleCount(*world); ++puzzle)
        if (!Solved(profile, puzzle))
        {
            next = puzzle;
            break;
        }
    // Everything from this page on is solved: the player stays where he is.
    if (next < 0)
        return 1;
    LoadPuzzle(*world, next);
    KVRButtonLogicTri* selector = Selector();
    if (!selector)
        return 1;
    const int nextPage = next / kPuzzlesPerPage;
    if (nextPage == page + 1)
    {
        // The turn ends in OnLogicPageChanged, which fills the page.
        selector->NextPage();
        return 1;
    }
    // This handles staying on the same page or skipping over fully solved ones, so the page count
    // and miniatures are refreshed here.
    selector->SetPage(nextPage);
    world->LogicMenu_UpdatePages();
    world->LogicMenu_LoadPage();
    return 1;
}
