/*
 * Edits a short name from key events and draws it with a blinking caret. OnKeyDown changes the
 * caption, then updates the OK button from the result, and last either confirms the dialog or
 * calls the user callback. Render advances the caret clock and shrinks the text when it would not
 * fit.
 */
#include "game/controls/KVREditProfileName.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldProfileDialogs.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
// These two are compared with the scan code, not with the character.
constexpr int kBackspace = 14;
constexpr int kEnter = 28;
constexpr GVColor kYellow{255, 255, 0, 255};
// The pixels between the field's sides and its text.
constexpr int kTextInset = 8;
}

KVREditProfileName::KVREditProfileName()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
    m_FontHeight = 28;
}

int KVREditProfileName::OnKeyDown(unsigned char character, int scanCode)
{
    GetSoundManager()->PlaySample("SND_KEYPRESS");
    GVGUIManager* gui = GetGUIManager();
    // Without a manager no key can be classed as printable, so the name stays as it is and only
    // the callback runs.
    if (!gui)
        return CallUser(GV_CB_KEY_DOWN, character, scanCode);
    if (gui->IsPrintableKey(static_cast<unsigned char>(scanCode)))
    {
        // A printable key on a full name is dropped, yet it has clicked and still reaches the
        // callback.
        if (m_Caption.size() < static_cast<size_t>(kMaxLength))
            m_Caption.push_back(static_cast<char>(character));
    }
    else if (scanCode == kBackspace && !m_Caption.empty())
    {
        m_Caption.pop_back();
    }
    // Done after the edit, so the button follows the new name: deleting the last character
    // disables it at once.
    if (gui->GetWindow("DLG_PROFILE_NEW"))
        if (GVGUIWindow* ok = gui->GetWindow("DLG_PROFILE_NEW_BTN_OK"))
            ok->SetEnabled(m_Caption.empty() ? 0 : 1);
    if (scanCode == kEnter && !m_Caption.empty() && GetName() == "DLG_PROFILE_NEW_EDIT")
    {
        // Accepting closes the dialog, and this field with it: nothing of the
        // field may be touched afterwards.
        OnProfileNewOk(nullptr, 0, 0);
        return 0;
    }
    return CallUser(GV_CB_KEY_DOWN, character, scanCode);
}

void KVREditProfileName::Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    GVGUIFont* font = KVRSkinDraw::SelectFont(m_FontName);
    const GVPoint at = DrawPos();
    GVGUIManager* gui = GetGUIManager();
    const GVPoint cursor = gui ? gui->GetMousePos() : GVPoint{-1, -1};
    const bool pointed = PointInRect(cursor.x, cursor.y, at.x, at.y, m_Width, m_Height) != 0;
    render->SetColor(pointed ? kYellow : KVRSkinDraw::kWhite);
    if (font)
    {
        if (g_World)
            m_CaretTimer += g_World->frameTimer.GetDelta();
        if (m_CaretTimer >= 0.5f)
        {
            // The caret flips at most once per draw, and time beyond the half second is dropped.
            m_CaretTimer = 0.0f;
            m_CaretVisible = !m_CaretVisible;
        }
        if (m_Caption.size() == static_cast<size_t>(kMaxLength))
            m_CaretVisible = 0;
        const int previous = font->GetHeight();
        // A name too wide for the field at its height (sixteen W's) is drawn
        // lower, the caret's room kept whether it blinks or not.
        font->SetHeight(KVRSkinDraw::FittingHeight(*font, (m_Caption + "|").c_str(), m_FontHeight,
                                                   m_Width - 2 * kTextInset));
        render->SetTexture(font->GetTexture());
        const GVString shown = m_CaretVisible ? m_Caption + "|" : m_Caption;
        // Read after SetHeight, so a shrunken name is centred too: a field 40 high with a 28 high
        // font puts the text 20 - 14 = 6 above the field's y.
        const int y = at.y + m_Height / 2 - font->GetHeight() / 2;
        // The name is passed as an argument, so a percent sign typed into it is not read as a
        // format.
        font->Draw(static_cast<float>(at.x + kTextInset), static_cast<float>(y), "%s", shown.c_str());
        font->SetHeight(previous);
    }
    render->SetColor(KVRSkinDraw::kWhite);
}
