#include "tools/particle_editor/GVColorBox.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"

GVColorBox::~GVColorBox()
{
    SetDefaults();
}

void GVColorBox::SetDefaults()
{
    ColorFrom = GVColor(0, 0, 0, 255);
    ColorTo = GVColor(255, 255, 255, 255);
    Horizontal = 1;
}

// The manager resets a window just before deleting it; the base classes reset
// themselves in their destructors.
void GVColorBox::Release()
{
    SetDefaults();
}

void GVColorBox::Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!IsVisible() || !render)
        return;
    GVPoint at{m_X, m_Y};
    if (HasStyle(GV_WSTYLE_CHILD))
        GetScreenPos(&at);
    render->DisableTexturing();
    render->DrawGradientRect(at.x, at.y, at.x + m_Width, at.y + m_Height, ColorFrom, ColorTo, Horizontal, 0.0f);
    render->EnableTexturing();
    render->SetColor(GVColor(255, 255, 255, 255));
}
