#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVPoint.h"
#include "engine/core/GVString.h"
#include "engine/render/GVColor.h"

#include <map>
#include <vector>

class GVGUIWindow;

// Window type numbers of CreateWindow.
enum GVGUIWindowType : int
{
    GV_GUI_WINDOW = 0,
    GV_GUI_BUTTON = 1,
    GV_GUI_EDITBOX = 3,
    GV_GUI_LISTBOX = 4,
    GV_GUI_STATIC = 5,
    GV_GUI_HYPERLINK = 6,
    GV_GUI_PROGRESSBAR = 7,
    GV_GUI_SLIDER = 8,
    GV_GUI_SCROLLBAR = 9,
    GV_GUI_CHECKBOX = 10,
};

// The one registry and conductor of the GUI: creates windows by type or takes
// over windows the caller made, owns them, keeps the top-level list in
// stacking order (later is on top), finds and destroys windows by id, routes
// the frame's input events to them, draws them and the cursor, and keeps the
// named colours and the GUI font name.
class GVGUIManager : public GVObject
{
public:
    using CursorDrawCallback = void (*)();

    GVGUIManager();
    ~GVGUIManager() override;

    // Empties the font name and the colour table, destroys every window,
    // turns cursor drawing on at 0, 0.
    void Release() override;

    virtual void Render();
    virtual void DrawCloseGlyph(int x, int y);
    virtual void DrawCloseGlyph(GVPoint at);
    virtual void DrawArrowLeft(int x, int y);
    virtual void DrawArrowLeft(GVPoint at);
    virtual void DrawArrowUp(int x, int y);
    virtual void DrawArrowUp(GVPoint at);
    virtual void DrawArrowRight(int x, int y);
    virtual void DrawArrowRight(GVPoint at);
    virtual void DrawArrowDown(int x, int y);
    virtual void DrawArrowDown(GVPoint at);
    virtual int IsPrintableKey(unsigned char scanCode);
    // The character of a key in the US layout, with shift (and the GUI's own
    // caps toggle); "*" for a key without one.
    virtual unsigned char KeyToChar(unsigned char scanCode);
    // Handles the input's queued events, newest first; with consume set the
    // queue is emptied.
    virtual void ProcessInput(int consume);
    // The new window, owned by the manager; null (after a log line) for an id
    // in use or a type without a class. x or y of -1 keeps the class's
    // position, width or height of -1 its size.
    virtual GVGUIWindow* CreateWindow(int type, GVString id, GVString caption, int x, int y, int width,
                                      int height, GVGUIWindow* parent, int flags);
    // Takes over a window made by the caller; 0 (the window stays the
    // caller's) for an id in use or a null window.
    virtual int AttachWindow(GVString id, GVString caption, int x, int y, int width, int height,
                             GVGUIWindow* parent, int flags, GVGUIWindow* window);
    virtual GVGUIWindow* GetWindow(GVString id);
    // Resets and deletes the window and its children; 0 when no window has the id.
    virtual int DestroyWindow(GVString id);
    // The same for a registered window named by its address (a reset window
    // has an empty id, which another window may share); 0 when not registered.
    int DestroyWindow(GVGUIWindow* window);
    // Focus and bring to front for a top-level or non-child window; nothing
    // for a control.
    virtual void ActivateWindow(GVGUIWindow* window);

    void SetCursorVisible(int visible) { m_CursorVisible = visible; }
    void SetCursorDrawCallback(CursorDrawCallback callback) { m_CursorDraw = callback; }
    void SetMousePos(int x, int y);
    GVPoint GetMousePos(GVPoint* out = nullptr);
    GVString GetFontName() const { return m_FontName; }
    void SetFontName(GVString name) { m_FontName = std::move(name); }
    // Never null: a name missing from the table is added as opaque black.
    GVColor* GetColor(GVString name);
    void AddColor(GVString name, GVColor color);
    GVGUIWindow* GetWindowAt(int x, int y, int skipChildren, int acceptDisabled);
    GVGUIWindow* FindWindowAt(int x, int y, std::vector<GVGUIWindow*>& windows, int skipChildren,
                              int acceptDisabled);
    GVGUIWindow* FindWindow(const GVString& id, std::vector<GVGUIWindow*>& windows);
    void ClearFocus(std::vector<GVGUIWindow*>& windows);
    void DrawCursor();

    // State for tests and for the game's own screens.
    GVGUIWindow* GetHoveredWindow() const { return m_Hovered; }
    GVGUIWindow* GetDraggedWindow() const { return m_Dragged; }
    int GetCapsToggle() const { return m_Caps; }
    int IsCursorVisible() const { return m_CursorVisible; }
    const std::vector<GVGUIWindow*>& GetTopLevelWindows() const { return m_TopLevel; }
    const std::vector<GVGUIWindow*>& GetChildWindows() const { return m_ChildWindows; }

private:
    void FillColors();
    void Register(GVGUIWindow* window, GVString id, GVString caption, int x, int y, int width, int height,
                  GVGUIWindow* parent, int flags);
    void DrawGlyph(const int (&lines)[6][4], int x, int y);
    void HandleMouseMove(int dx, int dy);
    void HandleButtonDown(int button);
    void HandleButtonUp(int button);
    void HandleKeyDown(int scanCode);
    void HandleKeyUp(int scanCode);
    GVGUIWindow* WindowUnderCursor(GVPoint* relative);

    CursorDrawCallback m_CursorDraw = nullptr;
    GVGUIWindow* m_Dragged = nullptr;
    GVGUIWindow* m_Hovered = nullptr;
    int m_Caps = 0;
    int m_MouseX = 0;
    int m_MouseY = 0;
    GVString m_FontName;
    std::map<GVString, GVColor> m_Colors;
    int m_CursorVisible = 0;
    std::vector<GVGUIWindow*> m_TopLevel;
    std::vector<GVGUIWindow*> m_ChildWindows;
};
