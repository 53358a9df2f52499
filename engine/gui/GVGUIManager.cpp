/*
 * Owns the GUI windows and the tables the controls share: named colours, key characters, glyph
 * lines. Top-level windows sit in m_TopLevel from back to front, so drawing walks it forward, hit
 * testing backward, and activation moves a window to its end. A window with a parent sits in the
 * parent's children and also in m_ChildWindows, a flat list for finding and destroying it. Windows
 * enter through Register and leave through DestroyWindow or Release, which take a window off the
 * lists before resetting and deleting it, because a reset comes back into DestroyWindow for the
 * children.
 */
#include "engine/gui/GVGUIManager.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIEditBox.h"
#include "engine/gui/GVGUIHyperlink.h"
#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIProgressBar.h"
#include "engine/gui/GVGUIScrollBar.h"
#include "engine/gui/GVGUISlider.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/render/GVIRenderSystem.h"

#include <algorithm>

namespace
{
// DirectInput scan codes of the keys the GUI reads.
constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;

struct KeyChars
{
    char plain = 0;
    char shifted = 0;
};

// The US layout by scan code; 0 where a key has no character.
struct KeyTable
{
    KeyChars keys[256];

    // Each row names its first scan code and the keys that follow in order: 16 is q, 17 is w.
    // Codes left out stay 0, among them 14, which the edit box takes as backspace.
    KeyTable()
    {
        Row(2, "1234567890", "!@#$%^&*()");
        Row(12, "-=", "_+");
        Row(16, "qwertyuiop[]", "QWERTYUIOP{}");
        Row(30, "asdfghjkl;'`", "ASDFGHJKL:\"~");
        Row(43, "\\zxcvbnm,./", "|ZXCVBNM<>?");
        Row(15, " ", " ");
        Row(57, " ", " ");
        Row(74, "-", "-");
        Row(78, "+", "+");
        Row(83, ".", ".");
    }

    // The plain text sets the length, so the shifted one must hold at least as many characters,
    // and the row must end within the 256 entries.
    void Row(int first, const char* plain, const char* shifted)
    {
        for (int i = 0; plain[i]; ++i)
            keys[first + i] = KeyChars{plain[i], shifted[i]};
    }
};

const KeyTable& Keys()
{
    static const KeyTable table;
    return table;
}

// Six one-pixel lines per glyph, relative to its corner.
constexpr int kCloseGlyph[6][4] = {{0, 1, 9, 10}, {0, 2, 8, 10}, {1, 1, 9, 9},
                                   {0, 9, 9, 0},  {1, 9, 9, 1},  {0, 8, 8, 0}};
// Three neighbouring lines make one stroke; the two strokes here meet at the left.
constexpr int kArrowLeft[6][4] = {{0, 4, 5, 9}, {1, 4, 5, 8}, {1, 3, 6, 8},
                                  {5, -1, 1, 3}, {5, 0, 2, 3}, {6, 0, 2, 4}};
constexpr int kArrowUp[6][4] = {{0, 1, 5, 6}, {1, 1, 5, 5}, {1, 0, 6, 5},
                                {8, -1, 5, 2}, {8, 0, 5, 3}, {9, 0, 6, 3}};
constexpr int kArrowRight[6][4] = {{0, 1, 5, 6}, {1, 1, 5, 5}, {1, 0, 6, 5},
                                   {3, 4, 0, 7}, {4, 4, 1, 7}, {4, 5, 1, 8}};
constexpr int kArrowDown[6][4] = {{0, 4, 5, -1}, {1, 4, 5, 0}, {1, 5, 6, 0},
                                  {5, 3, 8, 6},  {5, 2, 8, 5}, {6, 2, 9, 5}};

// The caller owns the new window; an unknown type gives null. A new kind of control needs a case
// here before CreateWindow can make it.
GVGUIWindow* MakeWindow(int type)
{
    switch (type)
    {
    case GV_GUI_WINDOW: return new GVGUIWindow;
    case GV_GUI_BUTTON: return new GVGUIButton;
    case GV_GUI_EDITBOX: return new GVGUIEditBox;
    case GV_GUI_LISTBOX: return new GVGUIListBox;
    case GV_GUI_STATIC: return new GVGUIStatic;
    case GV_GUI_HYPERLINK: return new GVGUIHyperlink;
    case GV_GUI_PROGRESSBAR: return new GVGUIProgressBar;
    case GV_GUI_SLIDER: return new GVGUISlider;
    case GV_GUI_SCROLLBAR: return new GVGUIScrollBar;
    case GV_GUI_CHECKBOX: return new GVGUICheckBox;
    default: return nullptr;
    }
}

bool Remove(std::vector<GVGUIWindow*>& windows, GVGUIWindow* window)
{
    const auto found = std::find(windows.begin(), windows.end(), window);
    if (found == windows.end())
        return false;
    windows.erase(found);
    return true;
}
}

GVGUIManager::GVGUIManager()
{
    FillColors();
}

GVGUIManager::~GVGUIManager()
{
    GVGUIManager::Release();
}

void GVGUIManager::FillColors()
{
    AddColor("COLOR_BLACK", GVColor(0, 0, 0, 255));
    AddColor("COLOR_WHITE", GVColor(255, 255, 255, 255));
    AddColor("COLOR_RED", GVColor(255, 0, 0, 255));
    AddColor("COLOR_GREEN", GVColor(0, 255, 0, 255));
    AddColor("COLOR_BLUE", GVColor(0, 0, 255, 255));
    AddColor("COLOR_DARK_BLUE", GVColor(0, 0, 128, 255));
    AddColor("COLOR_LIGHT_BLUE", GVColor(0, 128, 255, 255));
    AddColor("COLOR_YELLOW", GVColor(255, 255, 0, 255));
    AddColor("COLOR_MAGENTA", GVColor(255, 0, 255, 255));
    AddColor("COLOR_CYAN", GVColor(0, 255, 255, 255));
    AddColor("COLOR_ORANGE", GVColor(255, 128, 0, 255));
    AddColor("COLOR_VIOLET", GVColor(128, 0, 255, 255));
    AddColor("COLOR_DARK_GREY", GVColor(128, 128, 128, 255));
    AddColor("COLOR_LIGHT_GREY", GVColor(192, 192, 192, 255));
    AddColor("COLOR_WND_BACK", GVColor(224, 223, 227, 230));
    // COLOR_WND_BACK darkened by 20 in each colour component: 224, 223, 227 become 204, 203, 207.
    AddColor("COLOR_WND_BACK_MOUSE_OVER", GVColor(204, 203, 207, 230));
    AddColor("COLOR_WND_BORDER", GVColor(0, 0, 0, 255));
    AddColor("COLOR_WND_CAPTION", GVColor(0, 0, 0, 255));
    AddColor("COLOR_WND_CAPTION_INACTIVE", GVColor(128, 128, 128, 255));
    AddColor("COLOR_CURSOR_BORDER", GVColor(192, 192, 192, 255));
    AddColor("COLOR_CURSOR_BACK", GVColor(64, 64, 64, 255));
}

void GVGUIManager::Release()
{
    m_FontName.clear();
    m_Colors.clear();
    m_CursorVisible = 1;
    m_MouseX = m_MouseY = 0;
    // A window's reset destroys its children through DestroyWindow, which
    // edits the lists: take the windows out first.
    std::vector<GVGUIWindow*> windows;
    // Only top-level windows are reset and deleted here. m_ChildWindows keeps its entries until
    // the resets are done, as DestroyWindow must still find the children there.
    windows.swap(m_TopLevel);
    m_Dragged = m_Hovered = nullptr;
    for (GVGUIWindow* window : windows)
    {
        window->Release();
        delete window;
    }
    m_TopLevel.clear();
    m_ChildWindows.clear();
    m_Dragged = m_Hovered = nullptr;
}

// Neither clamps the position nor updates the hovered window; the next mouse movement does both.
void GVGUIManager::SetMousePos(int x, int y)
{
    m_MouseX = x;
    m_MouseY = y;
}

GVPoint GVGUIManager::GetMousePos(GVPoint* out)
{
    const GVPoint position{m_MouseX, m_MouseY};
    if (out)
        *out = position;
    return position;
}

// Points at the stored entry, so a write through it recolours what is drawn with that name from
// then on; Release ends the entry's life. An unknown name is entered as black, and a later
// AddColor for it then changes nothing.
GVColor* GVGUIManager::GetColor(GVString name)
{
    return &m_Colors.try_emplace(std::move(name), GVColor(0, 0, 0, 255)).first->second;
}

void GVGUIManager::AddColor(GVString name, GVColor color)
{
    m_Colors.try_emplace(std::move(name), color);
}

// The id must be new in the whole window tree. On a clash or an unknown type the error is logged
// and null returned, with nothing registered. The manager owns the window; the caller may use the
// pointer until the window is destroyed.
GVGUIWindow* GVGUIManager::CreateWindow(int type, GVString id, GVString caption, int x, int y, int width,
                                        int height, GVGUIWindow* parent, int flags)
{
    if (GetWindow(id))
    {
        GetLog()->Error("Can't create GUI window: ID-%s, Caption-%s. It is already exist with this ID", id.c_str(),
                        caption.c_str());
        return nullptr;
    }
    GVGUIWindow* window = MakeWindow(type);
    if (!window)
    {
        GetLog()->Error("Can't create GUI window: ID-%s, Caption-%s", id.c_str(), caption.c_str());
        return nullptr;
    }
    Register(window, std::move(id), std::move(caption), x, y, width, height, parent, flags);
    return window;
}

// On success the manager takes ownership and will delete the window, so it must come from new; on
// 0 it stays the caller's.
int GVGUIManager::AttachWindow(GVString id, GVString caption, int x, int y, int width, int height,
                               GVGUIWindow* parent, int flags, GVGUIWindow* window)
{
    if (GetWindow(id))
    {
        GetLog()->Error("Can't attach GUI window: ID-%s, Caption-%s. It is already exist with this ID", id.c_str(),
                        caption.c_str());
        return 0;
    }
    if (!window)
    {
        GetLog()->Error("Can't create GUI window: ID-%s, Caption-%s", id.c_str(), caption.c_str());
        return 0;
    }
    Register(window, std::move(id), std::move(caption), x, y, width, height, parent, flags);
    return 1;
}

void GVGUIManager::Register(GVGUIWindow* window, GVString id, GVString caption, int x, int y, int width,
                            int height, GVGUIWindow* parent, int flags)
{
    window->SetName(id);
    window->SetCaption(std::move(caption));
    // A -1 in either value keeps the window's own position: x 50 with y -1 moves nothing. The size
    // works alike.
    if (x != -1 && y != -1)
        window->SetPos(x, y);
    if (width != -1 && height != -1)
        window->SetSize(width, height);
    window->SetParent(parent);
    if (parent)
    {
        parent->GetChildren()->push_back(window);
        // The parent's list serves nesting and hit testing, this flat one destruction by id; a
        // child needs both.
        m_ChildWindows.push_back(window);
    }
    else
    {
        m_TopLevel.push_back(window);
    }
    // Comes last, so the window is named, placed and can be found by its id when its handler runs.
    window->OnCreate(flags, 0);
}

GVGUIWindow* GVGUIManager::GetWindow(GVString id)
{
    return FindWindow(id, m_TopLevel);
}

GVGUIWindow* GVGUIManager::FindWindow(const GVString& id, std::vector<GVGUIWindow*>& windows)
{
    for (GVGUIWindow* window : windows)
    {
        if (window->GetName() == id)
            return window;
        if (GVGUIWindow* found = FindWindow(id, *window->GetChildren()))
            return found;
    }
    return nullptr;
}

int GVGUIManager::DestroyWindow(GVString id)
{
    const auto named = [&](GVGUIWindow* w) { return w->GetName() == id; };
    auto found = std::find_if(m_ChildWindows.begin(), m_ChildWindows.end(), named);
    if (found != m_ChildWindows.end())
        return DestroyWindow(*found);
    found = std::find_if(m_TopLevel.begin(), m_TopLevel.end(), named);
    if (found != m_TopLevel.end())
        return DestroyWindow(*found);
    return 0;
}

// Gives 0 for a window in neither list; such a pointer is compared but not followed.
int GVGUIManager::DestroyWindow(GVGUIWindow* window)
{
    // Out of the lists before the reset: it destroys the children through
    // this operation, which must not find the window again.
    if (!Remove(m_ChildWindows, window) && !Remove(m_TopLevel, window))
        return 0;
    // The input handlers rely on this: after a callback they test these two members instead of a
    // pointer that may be dead.
    if (m_Hovered == window)
        m_Hovered = nullptr;
    if (m_Dragged == window)
        m_Dragged = nullptr;
    window->SetParent(nullptr);
    window->Release();
    delete window;
    return 1;
}

// Gives a window the focus and moves it to the end of its list: with A, B, C, activating A leaves
// B, C, A. It accepts top-level windows, and windows with a parent only if they lack the child
// style; others are left as they are, so a click on a control activates its owner instead.
void GVGUIManager::ActivateWindow(GVGUIWindow* window)
{
    std::vector<GVGUIWindow*>* list = nullptr;
    if (std::find(m_TopLevel.begin(), m_TopLevel.end(), window) != m_TopLevel.end())
        list = &m_TopLevel;
    else if (!window->HasStyle(GV_WSTYLE_CHILD) &&
             std::find(m_ChildWindows.begin(), m_ChildWindows.end(), window) != m_ChildWindows.end())
        list = &m_ChildWindows;
    if (!list)
        return;
    ClearFocus(m_TopLevel);
    window->SetState(window->GetState() | GV_WS_FOCUSED);
    Remove(*list, window);
    list->push_back(window);
}

void GVGUIManager::ClearFocus(std::vector<GVGUIWindow*>& windows)
{
    for (GVGUIWindow* window : windows)
    {
        window->SetFocus(0);
        ClearFocus(*window->GetChildren());
    }
}

GVGUIWindow* GVGUIManager::GetWindowAt(int x, int y, int skipChildren, int acceptDisabled)
{
    return FindWindowAt(x, y, m_TopLevel, skipChildren, acceptDisabled);
}

GVGUIWindow* GVGUIManager::FindWindowAt(int x, int y, std::vector<GVGUIWindow*>& windows, int skipChildren,
                                        int acceptDisabled)
{
    // Backward from the frontmost; the first visible window that holds the point decides, and
    // those behind it are not asked.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    {
        GVGUIWindow* window = *it;
        if ((skipChildren && window->HasStyle(GV_WSTYLE_CHILD)) || !window->IsVisible())
            continue;
        const GVPoint at = window->GetScreenPos(nullptr);
        const GVPoint size = window->GetSize(nullptr);
        if (!PointInRect(x, y, at.x, at.y, size.x, size.y))
            continue;
        // A disabled window still covers what lies behind it, so the search ends with null instead
        // of going on.
        if (!window->IsEnabled() && !acceptDisabled)
            return nullptr;
        // Children are searched without acceptDisabled: over a disabled child the parent is
        // returned.
        if (GVGUIWindow* inner = FindWindowAt(x, y, *window->GetChildren(), skipChildren, 0))
            return inner;
        return window;
    }
    return nullptr;
}

int GVGUIManager::IsPrintableKey(unsigned char scanCode)
{
    return Keys().keys[scanCode].plain != 0 ? 1 : 0;
}

// Gives '*' for a key without a character, so a caller that wants text must ask IsPrintableKey
// first.
unsigned char GVGUIManager::KeyToChar(unsigned char scanCode)
{
    const KeyChars& key = Keys().keys[scanCode];
    if (!key.plain)
        return '*';
    GVIInput* input = GetInput();
    bool shift = input && (input->IsKeyDown(kLeftShift) || input->IsKeyDown(kRightShift));
    // Caps inverts Shift: with caps on, code 30 gives A, and with Shift held as well, a.
    if (m_Caps)
        shift = !shift;
    return static_cast<unsigned char>(shift ? key.shifted : key.plain);
}

void GVGUIManager::Render()
{
    GetRenderSystem()->EnableTexturing();
    // Drawing may run scripts that open or close windows: walk by index.
    for (size_t i = 0; i < m_TopLevel.size(); ++i)
        if (m_TopLevel[i]->IsVisible())
            m_TopLevel[i]->Render();
    if (m_CursorVisible)
        DrawCursor();
}

void GVGUIManager::DrawCursor()
{
    // A drawing function that has been set replaces the built-in cursor entirely.
    if (m_CursorDraw)
    {
        m_CursorDraw();
        return;
    }
    GVIRenderSystem* render = GetRenderSystem();
    const int mx = m_MouseX, my = m_MouseY;
    // The tip is the mouse position and the body hangs down to the right: at 100, 100 the other
    // corners are 115, 89 then 109, 89 then 107, 84.
    const int points[4][2] = {{mx, my}, {mx + 15, my - 11}, {mx + 9, my - 11}, {mx + 7, my - 16}};
    render->DisableTexturing();
    render->SetColorPtr(GetColor("COLOR_CURSOR_BACK"));
    render->DrawPolygon(&points[0][0], 4, 1, 0.0f);
    render->SetColorPtr(GetColor("COLOR_CURSOR_BORDER"));
    render->EnableLineSmooth();
    for (int i = 0; i < 4; ++i)
    {
        const int next = (i + 1) % 4;
        render->DrawLine(points[i][0], points[i][1], points[next][0], points[next][1], 0.0f);
    }
    render->DisableLineSmooth();
    render->EnableTexturing();
}

// Adds the corner to both ends of each line: the first left-arrow line at 100, 50 runs from 100,
// 54 to 105, 59. Colour, line smoothing and texturing are the caller's to set.
void GVGUIManager::DrawGlyph(const int (&lines)[6][4], int x, int y)
{
    GVIRenderSystem* render = GetRenderSystem();
    for (const auto& line : lines)
        render->DrawLine(x + line[0], y + line[1], x + line[2], y + line[3], 0.0f);
}

void GVGUIManager::DrawCloseGlyph(int x, int y) { DrawGlyph(kCloseGlyph, x, y); }
void GVGUIManager::DrawCloseGlyph(GVPoint at) { DrawCloseGlyph(at.x, at.y); }
void GVGUIManager::DrawArrowLeft(int x, int y) { DrawGlyph(kArrowLeft, x, y); }
void GVGUIManager::DrawArrowLeft(GVPoint at) { DrawArrowLeft(at.x, at.y); }
void GVGUIManager::DrawArrowUp(int x, int y) { DrawGlyph(kArrowUp, x, y); }
void GVGUIManager::DrawArrowUp(GVPoint at) { DrawArrowUp(at.x, at.y); }
void GVGUIManager::DrawArrowRight(int x, int y) { DrawGlyph(kArrowRight, x, y); }
void GVGUIManager::DrawArrowRight(GVPoint at) { DrawArrowRight(at.x, at.y); }
void GVGUIManager::DrawArrowDown(int x, int y) { DrawGlyph(kArrowDown, x, y); }
void GVGUIManager::DrawArrowDown(GVPoint at) { DrawArrowDown(at.x, at.y); }
