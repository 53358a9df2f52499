#include "game/controls/KVRDlgDummy.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"

KVRDlgDummy::KVRDlgDummy()
{
    SetEnabled(0);
}

void KVRDlgDummy::Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!IsVisible() || m_Color.A == 0 || !render)
        return;
    render->SetColor(m_Color);
    render->DisableTexturing();
    // To the corner (width, height): the backdrop always stands at the origin.
    render->DrawRectAlt(m_X, m_Y, m_Width, m_Height, 1, 0.0f);
    render->EnableTexturing();
}
