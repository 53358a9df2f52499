/*
 * Edits its caption key by key and draws it centred in a box that turns white under the cursor;
 * the caption changes before the key callback runs, so the callback sees the new text.
 */
#include "engine/gui/GVGUIEditBox.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVIRenderSystem.h"

namespace
{
constexpr int kBackspace = 14;
}

GVGUIEditBox::GVGUIEditBox()
{
    m_Width = 160;
    m_Height = 20;
}

GVGUIEditBox::~GVGUIEditBox()
{
    GVGUIEditBox::Release();
}

void GVGUIEditBox::Release()
{
    GVGUIButton::Release();
    // Set after the button's reset, so 160 by 20 holds whatever size that leaves.
    m_Width = 160;
    m_Height = 20;
}

int GVGUIEditBox::OnKeyDown(unsigned char character, int scanCode)
{
    GVGUIManager* gui = GetGUIManager();
    // The scan code decides whether a key prints, not the character, because KeyToChar gives '*'
    // for a key without one. Backspace has no entry in the key table, so it falls through to the
    // removal.
    if (gui && gui->IsPrintableKey(static_cast<unsigned char>(scanCode)))
        m_Caption.push_back(static_cast<char>(character));
    else if (scanCode == kBackspace && !m_Caption.empty())
        m_Caption.pop_back();
    return CallUser(GV_CB_KEY_DOWN, character, scanCode);
}

int GVGUIEditBox::OnKeyUp(unsigned char character, int scanCode)
{
    UserThenNotify(GV_CB_KEY_UP, character, scanCode);
    return 0;
}

int GVGUIEditBox::OnLButtonDown(int x, int y)
{
    m_Pressed = 1;
    return CallUser(GV_CB_LBUTTON_DOWN, x, y);
}

int GVGUIEditBox::OnLButtonUp(int x, int y)
{
    if (m_Hovered && m_Pressed && IsEnabled())
        m_Pressed = 0;
    return CallUser(GV_CB_LBUTTON_UP, x, y);
}

void GVGUIEditBox::Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIFont* font = GVGUIDraw::SelectFont(m_FontName);
    const GVPoint at = DrawPos();
    const int x = at.x, y = at.y, w = m_Width, h = m_Height;

    GVGUIDraw::Box(x, y, w, h, m_Hovered ? "COLOR_WHITE" : "COLOR_WND_BACK");
    // Box left texturing off, and the caption needs it.
    render->EnableTexturing();
    GVGUIDraw::CenteredText(font, m_FontHeight, x, y, w, h, m_Caption);
}
