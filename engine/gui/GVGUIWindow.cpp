/*
 * Keeps a window's rectangle, flags, parent and children, and passes input events through CallUser
 * to optional user callbacks. Drawing goes from Render down through the children in list order.
 * Drawing and hit testing share one layout, a caption strip 20 pixels high at the top with the
 * close box in it, so the two must change together.
 */
#include "engine/gui/GVGUIWindow.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"

#include <algorithm>

GVGUIWindow::GVGUIWindow()
{
    m_Name = "UNKNOWN_WND";
}

GVGUIWindow::~GVGUIWindow()
{
    // Release runs while the members still exist and the flag turns 0 only afterwards, so a holder
    // of a copy still reads 1 while the children are being destroyed.
    GVGUIWindow::Release();
    *m_Alive = 0;
}

void GVGUIWindow::Release()
{
    m_X = m_Y = 0;
    m_Width = 300;
    m_Height = 150;
    m_Style = GV_WSTYLE_FRAMED | GV_WSTYLE_CLOSE_BOX;
    m_State = GV_WS_VISIBLE | GV_WS_ENABLED;
    std::fill(std::begin(m_Callbacks), std::end(m_Callbacks), nullptr);
    m_Caption.clear();
    m_Name.clear();
    m_Parent = nullptr;
    // Take each child out before destroying it: a child that was reset on its
    // own no longer names this window as its parent, so its destruction would
    // not remove it from here. A child the manager does not know is only dropped.
    while (!m_Children.empty())
    {
        GVGUIWindow* child = m_Children.back();
        m_Children.pop_back();
        if (GVGUIManager* gui = GetGUIManager())
            gui->DestroyWindow(child);
    }
    m_Children.shrink_to_fit();
}

int GVGUIWindow::CallUser(GVGUIUserCallback which, int a, int b)
{
    // The index is not checked, so it must be below GV_CB_COUNT.
    GVGUICallback callback = m_Callbacks[which];
    return callback ? callback(this, a, b) : 0;
}

bool GVGUIWindow::NotifyAndSurvive(GVGUICallback notify)
{
    if (!notify)
        return true;
    // The copy is taken before the call and shares ownership of the int, so it can still be read
    // after notify has destroyed this window and its members.
    const auto alive = AliveFlag();
    notify(this, 0, 0);
    return *alive != 0;
}

bool GVGUIWindow::LeftButtonIsUp()
{
    GVIInput* input = GetInput();
    return !(input && input->IsMouseButtonDown(1));
}

int GVGUIWindow::OnKeyDown(unsigned char character, int scanCode) { return CallUser(GV_CB_KEY_DOWN, character, scanCode); }
int GVGUIWindow::OnKeyUp(unsigned char character, int scanCode) { return CallUser(GV_CB_KEY_UP, character, scanCode); }
int GVGUIWindow::OnLButtonDown(int x, int y) { return CallUser(GV_CB_LBUTTON_DOWN, x, y); }
int GVGUIWindow::OnLButtonUp(int x, int y) { return CallUser(GV_CB_LBUTTON_UP, x, y); }
int GVGUIWindow::OnRButtonDown(int x, int y) { return CallUser(GV_CB_RBUTTON_DOWN, x, y); }
int GVGUIWindow::OnRButtonUp(int x, int y) { return CallUser(GV_CB_RBUTTON_UP, x, y); }
int GVGUIWindow::OnMouseMove(int x, int y) { return CallUser(GV_CB_MOUSE_MOVE, x, y); }
int GVGUIWindow::OnMouseEnter(int a, int b) { return CallUser(GV_CB_MOUSE_ENTER, a, b); }
int GVGUIWindow::OnMouseLeave(int a, int b) { return CallUser(GV_CB_MOUSE_LEAVE, a, b); }
int GVGUIWindow::OnCreate(int flags, int b) { return CallUser(GV_CB_CREATE, flags, b); }
int GVGUIWindow::OnClose(int a, int b) { return CallUser(GV_CB_CLOSE, a, b); }

int GVGUIWindow::HitTest(int x, int y)
{
    // A hit test callback replaces the whole built-in test, the plain style's answer included.
    if (m_Callbacks[GV_CB_HIT_TEST])
        return m_Callbacks[GV_CB_HIT_TEST](this, x, y);
    if (m_Style & GV_WSTYLE_PLAIN)
        return GV_HIT_CLIENT;
    // y grows upwards, so the top strip starts at m_Height - 20. In a 300 x 150 window that is y
    // 130, and the close box is the 10 x 10 square from (285, 135). It lies inside the strip, so
    // it is tested only there.
    if (PointInRect(x, y, 0, m_Height - 20, m_Width, 20))
    {
        if ((m_Style & GV_WSTYLE_CLOSE_BOX) && PointInRect(x, y, m_Width - 15, m_Height - 15, 10, 10))
            return GV_HIT_CLOSE;
        return GV_HIT_CAPTION;
    }
    return GV_HIT_CLIENT;
}

GVPoint GVGUIWindow::GetScreenPos(GVPoint* out)
{
    GVPoint position{m_X, m_Y};
    if (m_Parent)
    {
        GVPoint parent;
        // The recursion adds up the offsets of all ancestors: a child at (10, 20) in a top-level
        // window at (100, 50) gives (110, 70). The child style is not looked at here, only in
        // DrawPos.
        m_Parent->GetScreenPos(&parent);
        position.Offset(parent.x, parent.y);
    }
    if (out)
        *out = position;
    return position;
}

GVPoint GVGUIWindow::DrawPos()
{
    if (m_Style & GV_WSTYLE_CHILD)
        return GetScreenPos(nullptr);
    // A window without the child style draws at its stored position even when it has a parent.
    return GVPoint{m_X, m_Y};
}

void GVGUIWindow::SetCaption(GVString caption) { m_Caption = std::move(caption); }
GVString GVGUIWindow::GetCaption() { return m_Caption; }

void GVGUIWindow::SetPos(int x, int y)
{
    m_X = x;
    m_Y = y;
}

GVPoint GVGUIWindow::GetPos(GVPoint* out)
{
    const GVPoint position{m_X, m_Y};
    if (out)
        *out = position;
    return position;
}

void GVGUIWindow::Move(int dx, int dy)
{
    m_X += dx;
    m_Y += dy;
}

void GVGUIWindow::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

GVPoint GVGUIWindow::GetSize(GVPoint* out)
{
    const GVPoint size{m_Width, m_Height};
    if (out)
        *out = size;
    return size;
}

void GVGUIWindow::SetParent(GVGUIWindow* parent)
{
    if (m_Parent)
    {
        std::vector<GVGUIWindow*>& siblings = m_Parent->m_Children;
        const auto found = std::find(siblings.begin(), siblings.end(), this);
        if (found != siblings.end())
        {
            *found = siblings.back();
            // When this window is itself the last child, the assignment changes nothing and the
            // pop removes it. Otherwise the swap also changes the order in which the siblings are
            // drawn.
            siblings.pop_back();
        }
    }
    m_Parent = parent;
}

GVGUIWindow* GVGUIWindow::GetParent() { return m_Parent; }

GVGUIWindow* GVGUIWindow::GetOwner()
{
    if (!m_Parent)
        return nullptr;
    // Child-style parents pass the question upwards; the answer is null when the chain ends
    // without another kind of window.
    if (m_Parent->GetStyle() & GV_WSTYLE_CHILD)
        return m_Parent->GetOwner();
    return m_Parent;
}

void GVGUIWindow::Show() { m_State |= GV_WS_VISIBLE; }
void GVGUIWindow::Hide() { m_State &= ~GV_WS_VISIBLE; }
// Returns the masked bit. IsEnabled likewise gives 2 and HasFocus 4, so callers should test for
// nonzero, not compare with 1.
int GVGUIWindow::IsVisible() { return m_State & GV_WS_VISIBLE; }

void GVGUIWindow::SetFocus(int focus)
{
    if (focus)
    {
        // The focus bit is not set in this method; it only asks the manager, and without one
        // nothing happens.
        if (GVGUIManager* gui = GetGUIManager())
            gui->ActivateWindow(this);
    }
    else
    {
        m_State &= ~GV_WS_FOCUSED;
    }
}

int GVGUIWindow::HasFocus() { return m_State & GV_WS_FOCUSED; }

void GVGUIWindow::SetEnabled(int enabled)
{
    if (enabled)
        m_State |= GV_WS_ENABLED;
    else
        m_State &= ~GV_WS_ENABLED;
}

int GVGUIWindow::IsEnabled() { return m_State & GV_WS_ENABLED; }
std::vector<GVGUIWindow*>* GVGUIWindow::GetChildren() { return &m_Children; }

void GVGUIWindow::Render()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIFont* font = GVGUIDraw::SelectFont(GVString());
    const GVPoint at = DrawPos();
    const int x = at.x, y = at.y, w = m_Width, h = m_Height;

    if (m_Style & GV_WSTYLE_PLAIN)
    {
        GVGUIDraw::Box(x, y, w, h, "COLOR_WND_BACK");
        render->EnableTexturing();
    }
    else if (m_Style & GV_WSTYLE_FRAMED)
    {
        // The shapes are drawn with texturing off; it is turned on again before the caption text
        // and the children.
        render->DisableTexturing();
        render->SetColorPtr(gui->GetColor("COLOR_WND_BACK"));
        render->DrawRoundRect(x, y, w, h, 1, 0.0f);
        render->SetColorPtr(gui->GetColor("COLOR_WND_BORDER"));
        render->EnableLineSmooth();
        render->DrawRoundRect(x, y, w, h, 0, 0.0f);
        render->DrawLine(x, y + h - 20, x + w, y + h - 20, 0.0f);
        render->DisableLineSmooth();
        render->SetColorPtr(gui->GetColor(HasFocus() ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE"));
        if (m_Style & GV_WSTYLE_CLOSE_BOX)
            gui->DrawCloseGlyph(x + w - 15, y + h - 15);
        render->EnableTexturing();
        if (font)
            GVGUIDraw::Text(font, 16, static_cast<float>(x) + 5.0f, static_cast<float>(y + h) - 18.0f, m_Caption);
    }

    // Drawing runs the help pages' scripts, which may add or remove children:
    // walk by index and re-read the size.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->Render();
}
