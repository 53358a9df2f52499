/*
 * Draws formatted text with glyphs from a square sheet that it uploads as a texture. Create must
 * succeed first: it makes the texture through the current render system and then hands the sheet
 * to the base class, which does the formatting and the glyph rectangles for Draw.
 */
#include "platform/render_d3d8/GVD3D8GUIFont16x16.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVTextureParams.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "platform/render_d3d8/SD8Device.h"

GVD3D8GUIFont16x16::~GVD3D8GUIFont16x16() { ReleaseBase(); }

void GVD3D8GUIFont16x16::Release() { ReleaseBase(); }

bool GVD3D8GUIFont16x16::Create(const GVString& name, GVImage* glyphSheet)
{
    // A missing sheet or one without levels counts as 0x0, so the single test below rejects it and
    // the log still has numbers to print.
    const int width = glyphSheet != nullptr && glyphSheet->GetLevelCount() > 0 ? glyphSheet->GetLevel(0)->Width : 0;
    const int height = glyphSheet != nullptr && glyphSheet->GetLevelCount() > 0 ? glyphSheet->GetLevel(0)->Height : 0;
    if (glyphSheet == nullptr || width != height || width == 0)
    {
        GetLog()->Error("Can't create GVD3D8GUIFont16x16(Name: %s). Image is not a valid image: %dx%d", name.c_str(),
                        width, height);
        return false;
    }
    GVIRenderSystem* renderSystem = GetRenderSystem();
    m_pTexture = renderSystem != nullptr ? renderSystem->CreateTexture(glyphSheet, &GV_TEXTURE_PARAMS_CLAMP) : nullptr;
    if (m_pTexture == nullptr)
    {
        GetLog()->Error("GVD3D8GUIFont16x16::Create() Can't create texture.");
        return false;
    }
    // The sheet is taken over only once the texture exists, so a failed Create does not get this
    // far.
    TakeSheet(name, *glyphSheet);
    return true;
}

void GVD3D8GUIFont16x16::Draw(float x, float y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const char* text = FormatText(format, args);
    va_end(args);
    GVIRenderSystem* renderSystem = GetRenderSystem();
    if (text == nullptr || renderSystem == nullptr)
        return;
    // Glyphs may overhang the window edges; the device's clipping is off while
    // they are drawn.
    GVD3D8RenderSystem* d3d8 = dynamic_cast<GVD3D8RenderSystem*>(renderSystem);
    // With another kind of render system the device stays null and the text is drawn without
    // touching the clipping state.
    SD8Device* device = d3d8 != nullptr ? d3d8->GetDevice() : nullptr;
    uint32_t clipping = 1;
    if (device != nullptr)
    {
        // The current value is read first so that it can be put back after the glyphs, whatever it
        // was.
        device->GetRenderState(SD8RS_CLIPPING, &clipping);
        device->SetRenderState(SD8RS_CLIPPING, 0);
    }
    DrawGlyphRects(*renderSystem, x, y, text);
    if (device != nullptr)
        device->SetRenderState(SD8RS_CLIPPING, clipping);
}
