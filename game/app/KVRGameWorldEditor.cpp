// The level editor: its window of the engine's standard controls over the
// board, the cell tools applied by mouse releases on the board, and the
// callbacks that run the board's editing commands and its level file.
#include "game/app/KVRGameWorldEditor.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRWindowById.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>

namespace
{
// Which modes have a control: bit 0 Logic, bit 1 Quest, bit 2 Relax.
constexpr int kAll = 7;
constexpr int kLogicQuest = 3;
constexpr int kLogic = 1;
constexpr int kQuest = 2;

const char* const kMainWindow = "EDITOR_MAINWND";
const char* const kNameField = "EDITOR_EDITFILE";
const char* const kCrystalList = "EDITOR_LISTBOXITEMS";
const char* const kLockSlider = "EDITOR_QUEST_LOCKSLIDER";
const char* const kDivider = "________________________________";

// The tool boxes in the order the tool step asks them.
const char* const kToolBoxes[] = {"EDITOR_LEVELNEWDEL", "EDITOR_LEVELBREAKED", "EDITOR_LEVELSETITEM"};

const char* const kCrystalRows[] = {" 1 - BLUE STAR",   " 2 - BROWN RAINDROP", " 3 - BLACK ROMB",
                                    " 4 - GREEN SPHERE", " 5 - ORANGE QUAD",    " 6 - RED QUAD",
                                    " 7 - VILOET RAINDROP", " 8 - WHITE STAR"};

struct EditorControl
{
    int type;
    const char* id;
    // Null for the name field, whose text depends on the mode.
    const char* caption;
    int x, y, width, height;
    int modes;
    GVGUICallback callback;
};

// Children of the main window, in creation order; positions relative to it.
const EditorControl kControls[] = {
    {GV_GUI_STATIC, "EDITOR_STATICFILE", "FILE INFO:", 10, 310, -1, -1, kAll, nullptr},
    {GV_GUI_EDITBOX, kNameField, nullptr, 10, 280, 140, 20, kAll, nullptr},
    {GV_GUI_BUTTON, "EDITOR_SAVEFILE", "SAVE", 160, 280, 80, 20, kAll, OnEditorSaveFile},
    {GV_GUI_BUTTON, "EDITOR_LOADFILE", "LOAD", 160, 305, 80, 20, kAll, OnEditorLoadFile},
    {GV_GUI_STATIC, "EDITOR_STATICDIV1", kDivider, 5, 272, -1, -1, kAll, nullptr},
    {GV_GUI_STATIC, "EDITOR_STATICLEVEL", "LEVEL EDIT TOOLS:", 10, 255, -1, -1, kAll, nullptr},
    {GV_GUI_BUTTON, "EDITOR_LEVELCLEAR", "CLEAR ALL", 10, 235, 110, 20, kAll, OnEditorLevelClear},
    {GV_GUI_BUTTON, "EDITOR_LEVELFILL", "FILL ALL", 130, 235, 110, 20, kAll, OnEditorLevelFill},
    {GV_GUI_BUTTON, "EDITOR_LEVELALLBREAKE", "BREAKE ALL", 10, 210, 110, 20, kAll, OnEditorLevelAllBreake},
    {GV_GUI_BUTTON, "EDITOR_LEVELALLUNBREAK", "UNBREAKE ALL", 130, 210, 110, 20, kAll, OnEditorLevelAllUnbreak},
    {GV_GUI_CHECKBOX, "EDITOR_LEVELNEWDEL", "CREATE(LMB) / DELETE(RMB)", 10, 188, 230, 20, kAll, OnEditorLevelNewDel},
    {GV_GUI_CHECKBOX, "EDITOR_LEVELBREAKED", "BREAKE(LMB)/UNBREAKE(RMB)", 10, 171, 230, 20, kAll,
     OnEditorLevelBreaked},
    {GV_GUI_STATIC, "EDITOR_STATICDIV2", kDivider, 5, 167, -1, -1, kAll, nullptr},
    {GV_GUI_CHECKBOX, "EDITOR_LEVELSETITEM", "SET(LMB)/REMOVE(RMB)", 10, 146, 230, 20, kLogicQuest,
     OnEditorLevelSetItem},
    {GV_GUI_LISTBOX, kCrystalList, "LISTBOX_ITEMS", 10, 77, 230, 70, kLogicQuest, nullptr},
    {GV_GUI_STATIC, "EDITOR_STATICDIV3", kDivider, 5, 70, -1, -1, kLogicQuest, nullptr},
    {GV_GUI_BUTTON, "EDITOR_LOGIC_SAVELAY", "SAVE LAYOUT", 10, 48, 110, 20, kLogic, OnEditorLogicSaveLay},
    {GV_GUI_BUTTON, "EDITOR_LOGIC_LOADLAY", "LOAD LAYOUT", 130, 48, 110, 20, kLogic, OnEditorLogicLoadLay},
    {GV_GUI_BUTTON, "EDITOR_LOGIC_SAVESHU", "SAVE SHUFFLE", 10, 26, 110, 20, kLogic, OnEditorLogicSaveShu},
    {GV_GUI_BUTTON, "EDITOR_LOGIC_LOADSHU", "LOAD SHUFFLE", 130, 26, 110, 20, kLogic, OnEditorLogicLoadShu},
    {GV_GUI_BUTTON, "EDITOR_QUEST_SETRANDOM", "SET RANDOM ITEMS", 10, 48, 230, 20, kQuest, OnEditorQuestSetRandom},
    {GV_GUI_STATIC, "EDITOR_STATICQ1", "locks available (min - never)", 30, 28, -1, -1, kQuest, nullptr},
    {GV_GUI_SLIDER, kLockSlider, "LOCKS SENSITIVITY", 10, 10, 230, 20, kQuest, OnEditorQuestLockSlider},
};

const char* DefaultLevelName(int mode)
{
    switch (mode)
    {
    case KVR_MODE_LOGIC: return "logic_00";
    case KVR_MODE_QUEST: return "quest_00";
    default: return "relax_00";
    }
}

GVGUICheckBox* ToolBox(const char* id)
{
    return KVRWindowById<GVGUICheckBox>(id);
}

void SetCallback(GVGUIWindow* window, GVGUICallback callback)
{
    if (auto* slider = dynamic_cast<GVGUISlider*>(window))
        slider->SetCallback(callback);
    else if (auto* button = dynamic_cast<GVGUIButton*>(window))
        button->SetCallback(callback);
}

// The three tool boxes' shared step: a box that the click checked unchecks the
// others, so that at most one tool is on; unchecking it leaves no tool.
void KeepOnlyTool(GVGUIWindow* clicked)
{
    auto* box = dynamic_cast<GVGUICheckBox*>(clicked);
    if (!box || !box->IsChecked())
        return;
    for (const char* id : kToolBoxes)
        if (GVGUICheckBox* other = ToolBox(id); other && other != box)
            other->SetChecked(0);
}

// The name field's text when it can name a file inside the levels folder.
// Used unchanged otherwise: a backslash or slash would reach another folder,
// and an empty name a file called ".lvl".
bool LevelName(const char* action, GVString* name)
{
    GVGUIWindow* field = KVRWindowById<GVGUIWindow>(kNameField);
    if (!field)
        return false;
    *name = field->GetCaption();
    if (name->empty())
    {
        GetLog()->Warning("Can't %s level: the level name is empty.", action);
        return false;
    }
    if (name->find_first_of("\\/") != GVString::npos)
    {
        GetLog()->Warning("Can't %s level %s: a level name must not hold \\ or /.", action, name->c_str());
        return false;
    }
    return true;
}
}

void KVRGameWorld::Dialog_Editor_Show()
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui || gui->GetWindow(kMainWindow))
        return;
    GVGUIWindow* main = gui->CreateWindow(GV_GUI_WINDOW, kMainWindow, "EDITOR | GOVANDRA STUDIO. 2K5", 770, 413,
                                          250, 350, nullptr, 0);
    if (!main)
        return;
    // Framed with its caption strip, which still drags it, but no close box:
    // closing it would leave the board without tools for the rest of the game.
    main->SetStyle(main->GetStyle() & ~GV_WSTYLE_CLOSE_BOX);

    const int modeBit = gameMode >= KVR_MODE_LOGIC && gameMode <= KVR_MODE_RELAX ? 1 << gameMode : 0;
    for (const EditorControl& control : kControls)
    {
        if (!(control.modes & modeBit))
            continue;
        GVGUIWindow* window =
            gui->CreateWindow(control.type, control.id, control.caption ? control.caption : DefaultLevelName(gameMode),
                              control.x, control.y, control.width, control.height, main, 0);
        if (window && control.callback)
            SetCallback(window, control.callback);
    }

    if (GVGUICheckBox* box = ToolBox(kToolBoxes[0]))
        box->SetChecked(1);
    if (auto* list = dynamic_cast<GVGUIListBox*>(gui->GetWindow(kCrystalList)))
        for (const char* row : kCrystalRows)
            list->AddItem(row);
    // Set here, before the board starts: the slider shows 0 whatever the first
    // level holds, until a LOAD.
    if (auto* slider = dynamic_cast<GVGUISlider*>(gui->GetWindow(kLockSlider)))
    {
        slider->SetMin(0.0f);
        slider->SetMax(10.0f);
        slider->SetValue(0.0f);
    }
}

void KVRGameWorld::Editor_ApplyTool(const GVInputEvent& event)
{
    if (event.Type != GV_INPUT_MOUSE_UP || (event.Value1 != 1 && event.Value1 != 2))
        return;
    // A release on the in-game menu or the help over the board is meant for
    // them, not for the cell beneath.
    if (KVRField::DialogBlocksPresses())
        return;
    GVGUIManager* gui = GetGUIManager();
    if (!gui)
        return;
    int tool = -1;
    for (int i = 0; i < static_cast<int>(std::size(kToolBoxes)) && tool < 0; ++i)
        if (GVGUICheckBox* box = ToolBox(kToolBoxes[i]); box && box->IsChecked())
            tool = i;
    if (tool < 0)
        return;

    const GVPoint at = gui->GetMousePos(nullptr);
    const bool left = event.Value1 == 1;
    switch (tool)
    {
    case 0:
        if (left)
            KVRField::EditAddCellAt(at.x, at.y);
        else
            KVRField::EditRemoveCellAt(at.x, at.y);
        break;
    case 1:
        if (left)
            KVRField::EditIceDownAt(at.x, at.y);
        else
            KVRField::EditIceUpAt(at.x, at.y);
        break;
    default:
        if (left)
        {
            // The list selects its first row when it is made, so "none chosen"
            // is the first crystal.
            auto* list = dynamic_cast<GVGUIListBox*>(gui->GetWindow(kCrystalList));
            KVRField::EditSetItemAt(at.x, at.y, list ? list->GetSelected() : 0);
        }
        else
        {
            KVRField::EditClearItemAt(at.x, at.y);
        }
        break;
    }
}

void KVRGameWorld::Dialog_Editor_Close()
{
    if (GVGUIManager* gui = GetGUIManager())
        gui->DestroyWindow(kMainWindow);
}

void KVRGameWorld::Dialog_Editor_Raise()
{
    GVGUIManager* gui = GetGUIManager();
    GVGUIWindow* main = gui ? gui->GetWindow(kMainWindow) : nullptr;
    // The side panels overlap the window's lower half, and a click on one
    // brings it to the front; the dialogs over the board stay above it.
    if (!main || KVRField::DialogBlocksPresses() || gui->GetTopLevelWindows().back() == main)
        return;
    gui->ActivateWindow(main);
}

void KVRGameWorld::Editor_KeepProfile()
{
    const KVRProfile* profile = KVRField::CurrentProfile();
    if (g_LevelEditorMode && profile && !editorKeptProfile)
        editorKeptProfile = std::make_unique<KVRProfile>(*profile);
}

void KVRGameWorld::Editor_RestoreProfile()
{
    if (!editorKeptProfile)
        return;
    if (KVRProfile* profile = KVRField::CurrentProfile())
        *profile = *editorKeptProfile;
    editorKeptProfile.reset();
}

int OnEditorSaveFile(GVGUIWindow*, int, int)
{
    GVString name;
    if (!LevelName("save", &name))
        return 1;
    // errno tells why, as the files manager left it.
    if (!KVRField::SaveLevel(name))
        GetLog()->Error("Can't save level file Levels\\%s.lvl: %s.", name.c_str(), std::strerror(errno));
    return 1;
}

int OnEditorLoadFile(GVGUIWindow*, int, int)
{
    GVString name;
    if (!LevelName("load", &name))
        return 1;
    // The load logs its own failures and leaves the board as it was.
    KVRField::LoadLevel(name);
    if (g_World && g_World->gameMode == KVR_MODE_QUEST && g_World->field)
        if (auto* slider = dynamic_cast<GVGUISlider*>(KVRWindowById<GVGUIWindow>(kLockSlider)))
            slider->SetValue(static_cast<float>(g_World->field->locksSensitivity));
    return 1;
}

int OnEditorLevelClear(GVGUIWindow*, int, int)
{
    KVRField::EditDeleteAllCells();
    return 1;
}

int OnEditorLevelFill(GVGUIWindow*, int, int)
{
    KVRField::EditCreateAllCells();
    return 1;
}

int OnEditorLevelAllBreake(GVGUIWindow*, int, int)
{
    KVRField::EditIceDownAll();
    return 1;
}

int OnEditorLevelAllUnbreak(GVGUIWindow*, int, int)
{
    KVRField::EditIceUpAll();
    return 1;
}

int OnEditorLevelNewDel(GVGUIWindow* window, int, int)
{
    KeepOnlyTool(window);
    return 1;
}

int OnEditorLevelBreaked(GVGUIWindow* window, int, int)
{
    KeepOnlyTool(window);
    return 1;
}

int OnEditorLevelSetItem(GVGUIWindow* window, int, int)
{
    KeepOnlyTool(window);
    return 1;
}

int OnEditorLogicSaveLay(GVGUIWindow*, int, int)
{
    KVRField::EditSaveLayout();
    return 1;
}

int OnEditorLogicLoadLay(GVGUIWindow*, int, int)
{
    KVRField::EditLoadLayout();
    return 1;
}

int OnEditorLogicSaveShu(GVGUIWindow*, int, int)
{
    KVRField::EditSaveShuffle();
    return 1;
}

int OnEditorLogicLoadShu(GVGUIWindow*, int, int)
{
    KVRField::EditLoadShuffle();
    return 1;
}

int OnEditorQuestSetRandom(GVGUIWindow*, int, int)
{
    KVRField::EditRandomizeItems();
    return 1;
}

int OnEditorQuestLockSlider(GVGUIWindow* window, int, int)
{
    auto* slider = dynamic_cast<GVGUISlider*>(window);
    if (slider && g_World && g_World->field)
        g_World->field->locksSensitivity = static_cast<int32_t>(slider->GetValue());
    return 1;
}
