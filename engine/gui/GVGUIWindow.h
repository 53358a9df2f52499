#pragma once

#include "engine/core/GVNamedObject.h"
#include "engine/core/GVPoint.h"
#include "engine/gui/GVGUICallback.h"

#include <memory>
#include <vector>

// Window state flags.
enum GVGUIState : int
{
    GV_WS_VISIBLE = 1,
    GV_WS_ENABLED = 2,
    GV_WS_FOCUSED = 4,
};

// Window style flags. A control has plain and child; plain wins over framed.
enum GVGUIStyle : int
{
    GV_WSTYLE_PLAIN = 1,
    GV_WSTYLE_FRAMED = 2,
    GV_WSTYLE_CHILD = 4,
    GV_WSTYLE_CLOSE_BOX = 8,
};

// Results of HitTest.
enum GVGUIHit : int
{
    GV_HIT_CAPTION = 0,
    GV_HIT_CLIENT = 1,
    GV_HIT_CLOSE = 2,
};

// The twelve optional user callbacks, in order.
enum GVGUIUserCallback : int
{
    GV_CB_KEY_DOWN,
    GV_CB_KEY_UP,
    GV_CB_LBUTTON_DOWN,
    GV_CB_LBUTTON_UP,
    GV_CB_RBUTTON_DOWN,
    GV_CB_RBUTTON_UP,
    GV_CB_MOUSE_MOVE,
    GV_CB_MOUSE_ENTER,
    GV_CB_MOUSE_LEAVE,
    GV_CB_HIT_TEST,
    GV_CB_CREATE,
    GV_CB_CLOSE,
    GV_CB_COUNT,
};

// The base of every window, control and dialog of the GUI: a named rectangle
// (the name is its id) with a caption, state and style flags, a parent and
// children. Positions are bottom-left corners in pixels, y up; a child-style
// window's position is relative to its parent. Once registered, windows are
// owned by the GUI manager; parents and children only refer to each other.
class GVGUIWindow : public GVNamedObject
{
public:
    GVGUIWindow();
    ~GVGUIWindow() override;

    // Back to the reset defaults (position 0, 0, size 300 x 150, empty id and
    // caption, no callbacks, no parent); destroys the children through the GUI
    // manager.
    void Release() override;

    // Event operations: coordinates are relative to the window; each calls its
    // user callback when set and returns its result, else 0.
    virtual int OnKeyDown(unsigned char character, int scanCode);
    virtual int OnKeyUp(unsigned char character, int scanCode);
    virtual int OnLButtonDown(int x, int y);
    virtual int OnLButtonUp(int x, int y);
    virtual int OnRButtonDown(int x, int y);
    virtual int OnRButtonUp(int x, int y);
    virtual int OnMouseMove(int x, int y);
    virtual int OnMouseEnter(int a, int b);
    virtual int OnMouseLeave(int a, int b);
    virtual int HitTest(int x, int y);
    virtual int OnCreate(int flags, int b);
    virtual int OnClose(int a, int b);

    virtual GVPoint GetScreenPos(GVPoint* out);
    virtual void SetCaption(GVString caption);
    virtual GVString GetCaption();
    virtual void SetPos(int x, int y);
    virtual GVPoint GetPos(GVPoint* out);
    virtual void Move(int dx, int dy);
    virtual void SetSize(int width, int height);
    virtual GVPoint GetSize(GVPoint* out);
    // Leaves the old parent's children (the last child takes the freed place);
    // does not join the new parent's children (the GUI manager does that).
    virtual void SetParent(GVGUIWindow* parent);
    virtual GVGUIWindow* GetParent();
    // The nearest ancestor that is not itself a child-style window.
    virtual GVGUIWindow* GetOwner();
    virtual void Show();
    virtual void Hide();
    virtual int IsVisible();
    // Nonzero asks the GUI manager to activate the window; zero drops the focus.
    virtual void SetFocus(int focus);
    virtual int HasFocus();
    virtual void SetEnabled(int enabled);
    virtual int IsEnabled();
    virtual std::vector<GVGUIWindow*>* GetChildren();
    // Draws the window, then every child in order (children decide for
    // themselves whether a hidden flag matters).
    virtual void Render();

    int GetState() const { return m_State; }
    void SetState(int state) { m_State = state; }
    int GetStyle() const { return m_Style; }
    void SetStyle(int style) { m_Style = style; }
    void SetUserCallback(GVGUIUserCallback which, GVGUICallback callback) { m_Callbacks[which] = callback; }

    // Convenience for the manager and the controls.
    int X() const { return m_X; }
    int Y() const { return m_Y; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool HasStyle(int bits) const { return (m_Style & bits) != 0; }
    // The screen position for child-style windows, the stored one otherwise.
    GVPoint DrawPos();

    // Turns 0 when the window is destroyed. Whoever calls out to code that may
    // destroy the window (a callback closing its dialog) keeps a copy and
    // checks it before touching the window again.
    std::shared_ptr<const int> AliveFlag() const { return m_Alive; }

protected:
    int CallUser(GVGUIUserCallback which, int a, int b);
    // Calls a control's notification with (this, 0, 0) when it is set; false
    // when the notification destroyed this window (a dialog closed from it).
    bool NotifyAndSurvive(GVGUICallback notify);
    // Whether the left mouse button is up now: a control entered again after
    // its press was let go elsewhere drops that press.
    static bool LeftButtonIsUp();

    int m_X = 50;
    int m_Y = 50;
    int m_Width = 300;
    int m_Height = 150;
    int m_State = GV_WS_VISIBLE | GV_WS_ENABLED;
    int m_Style = GV_WSTYLE_FRAMED | GV_WSTYLE_CLOSE_BOX;
    GVGUICallback m_Callbacks[GV_CB_COUNT] = {};
    GVString m_Caption;
    GVGUIWindow* m_Parent = nullptr;
    std::vector<GVGUIWindow*> m_Children;

private:
    std::shared_ptr<int> m_Alive = std::make_shared<int>(1);
};
