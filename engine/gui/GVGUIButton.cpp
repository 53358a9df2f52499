/*
 * Turns mouse events into a click through two flags, m_Pressed and m_Hovered, which also choose
 * how the button is drawn. A press sets the first and a release completes it, running the user
 * callback before the notification. Enter and Leave keep the second and decide whether a press
 * survives the mouse leaving the button.
 */
#include "engine/gui/GVGUIButton.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"

GVGUIButton::GVGUIButton()
{
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
    m_Width = 80;
    m_Height = 20;
}

GVGUIButton::~GVGUIButton()
{
    GVGUIButton::Release();
}

void GVGUIButton::Release()
{
    // The base goes first, so the style bits and size set below stand whatever it leaves there.
    GVGUIWindow::Release();
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
    m_Width = 80;
    m_Height = 20;
    m_FontHeight = 16;
    m_FontName.clear();
    m_Callback = nullptr;
    m_Pressed = m_Hovered = 0;
}

int GVGUIButton::Press(int x, int y)
{
    m_Pressed = 1;
    GetSoundManager()->PlaySample("SND_BTNCLICK");
    return CallUser(GV_CB_LBUTTON_DOWN, x, y);
}

int GVGUIButton::Enter(int a, int b)
{
    m_Hovered = 1;
    if (m_Pressed && LeftButtonIsUp())
        m_Pressed = 0;
    return CallUser(GV_CB_MOUSE_ENTER, a, b);
}

int GVGUIButton::Leave(int a, int b)
{
    // m_Pressed stays set, so a press dragged out and back with the mouse button held can still
    // complete.
    m_Hovered = 0;
    return CallUser(GV_CB_MOUSE_LEAVE, a, b);
}

int GVGUIButton::OnLButtonDown(int x, int y) { return Press(x, y); }
int GVGUIButton::OnMouseEnter(int a, int b) { return Enter(a, b); }
int GVGUIButton::OnMouseLeave(int a, int b) { return Leave(a, b); }

int GVGUIButton::OnLButtonUp(int x, int y)
{
    if (!m_Pressed || !IsEnabled())
        return 0;
    // Cleared before the callbacks, as no member may be touched once they have run.
    m_Pressed = 0;
    UserThenNotify(GV_CB_LBUTTON_UP, x, y);
    return 0;
}

void GVGUIButton::UserThenNotify(GVGUIUserCallback which, int a, int b)
{
    // Either callback may close the dialog and destroy this control: take what
    // is needed first and touch no member afterwards.
    const GVGUICallback notify = m_Callback;
    const auto alive = AliveFlag();
    if (CallUser(which, a, b) == 0 && notify && *alive)
        notify(this, 0, 0);
}

const char* GVGUIButton::CaptionColorName()
{
    GVGUIWindow* owner = GetOwner();
    // A button without an owner counts as focused.
    const bool ownerFocused = !owner || owner->HasFocus();
    return (IsEnabled() && ownerFocused) ? "COLOR_WND_CAPTION" : "COLOR_WND_CAPTION_INACTIVE";
}

void GVGUIButton::Render()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIFont* font = GVGUIDraw::SelectFont(m_FontName);
    const GVPoint at = DrawPos();
    const int x = at.x, y = at.y, w = m_Width, h = m_Height;

    GVGUIDraw::Box(x, y, w, h, m_Hovered ? "COLOR_WND_BACK_MOUSE_OVER" : "COLOR_WND_BACK");
    render->SetColorPtr(gui->GetColor(CaptionColorName()));
    render->EnableTexturing();
    // A held button shows its caption a pixel right and down.
    const int shift = m_Pressed && m_Hovered ? 1 : 0;
    // Subtracting the shift moves the caption down because y grows upward; dragging off a held
    // button puts the caption back.
    GVGUIDraw::CenteredText(font, m_FontHeight, x + shift, y - shift, w, h, m_Caption);
}
