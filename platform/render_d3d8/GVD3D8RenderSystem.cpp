/*
 * Carries out the engine's drawing calls on a Direct3D 8 style device. Init creates the Direct3D
 * object, the device and the matrix stack in that order, and Release undoes them in reverse. A
 * frame runs from BeginScene, which also recovers a lost device, through the draw calls to
 * EndScene, which presents it. The draw methods turn integer coordinates and the current colour
 * into small vertex arrays, and these go to the device through DrawColored or DrawTextured. Most
 * methods do nothing while there is no device.
 */
#include "platform/render_d3d8/GVD3D8RenderSystem.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVRenderInfoLog.h"
#include "platform/render_d3d8/GVD3D8Creator.h"
#include "platform/render_d3d8/GVD3D8GUIFont16x16.h"
#include "platform/render_d3d8/GVD3D8RenderTexture.h"
#include "platform/render_d3d8/SD8Device.h"
#include "platform/render_d3d8/SD8Direct3D.h"
#include "platform/render_d3d8/SD8MatrixMath.h"
#include "platform/render_d3d8/SD8MatrixStack.h"
#include "platform/window/GVSDLWindow.h"

#include <cstdio>
#include <new>
#include <vector>

namespace
{
// The vertex formats tell the device how to read the structs below, in the fixed order position,
// diffuse, texture coordinates. Positions are untransformed, so they pass through the world, view
// and projection matrices.
constexpr uint32_t kColoredFVF = SD8FVF_XYZ | SD8FVF_DIFFUSE;
constexpr uint32_t kTexturedFVF = SD8FVF_XYZ | SD8FVF_DIFFUSE | SD8FVF_TEX1;

struct ColoredVertex
{
    float x, y, z;
    SD8Color diffuse;
};
// The struct size is passed as the stride, so padding or a new field would shift each vertex after
// the first. Three floats and a colour make 16 bytes.
static_assert(sizeof(ColoredVertex) == 16, "coloured vertex stride");

struct TexturedVertex
{
    float x, y, z;
    SD8Color diffuse;
    float u, v;
};
// The coloured layout plus two texture coordinates: 16 + 8 bytes.
static_assert(sizeof(TexturedVertex) == 24, "textured vertex stride");

SD8Color ToD3DColor(GVColor c)
{
    // Packs the channels as 0xAARRGGBB: A 255, R 255, G 128, B 0 gives 0xFFFF8000.
    return static_cast<SD8Color>(c.A) << 24 | static_cast<SD8Color>(c.R) << 16 | static_cast<SD8Color>(c.G) << 8 |
           static_cast<SD8Color>(c.B);
}

// Maps by distance from the NEVER code, which works only while both enumerations list the
// comparisons in the same order without gaps. A code outside the range gives the caller's
// fallback.
SD8Cmp CompareFunc(int code, SD8Cmp other)
{
    if (code < GV_CMP_NEVER || code > GV_CMP_ALWAYS)
        return other;
    return static_cast<SD8Cmp>(SD8CMP_NEVER + (code - GV_CMP_NEVER));
}

// Mapped case by case, so the engine's codes need not follow the device's order. An unknown code
// counts as ONE.
SD8Blend BlendFactor(int code)
{
    switch (code)
    {
    case GV_BLEND_ZERO: return SD8BLEND_ZERO;
    case GV_BLEND_ONE: return SD8BLEND_ONE;
    case GV_BLEND_SRC_COLOR: return SD8BLEND_SRCCOLOR;
    case GV_BLEND_INV_SRC_COLOR: return SD8BLEND_INVSRCCOLOR;
    case GV_BLEND_DST_COLOR: return SD8BLEND_DESTCOLOR;
    case GV_BLEND_INV_DST_COLOR: return SD8BLEND_INVDESTCOLOR;
    case GV_BLEND_SRC_ALPHA: return SD8BLEND_SRCALPHA;
    case GV_BLEND_INV_SRC_ALPHA: return SD8BLEND_INVSRCALPHA;
    case GV_BLEND_DST_ALPHA: return SD8BLEND_DESTALPHA;
    case GV_BLEND_INV_DST_ALPHA: return SD8BLEND_INVDESTALPHA;
    case GV_BLEND_SRC_ALPHA_SAT: return SD8BLEND_SRCALPHASAT;
    default: return SD8BLEND_ONE;
    }
}

float F(int v) { return static_cast<float>(v); }

// Falls back to default settings when the engine has none, so callers need no null check. They ask
// again on each use and so see a changed window size.
GVEngineSettings& Settings()
{
    static GVEngineSettings defaults;
    GVEngineSettings* settings = GetEngineSettings();
    return settings != nullptr ? *settings : defaults;
}

// Vertex lists of the circle and the polygon, kept between draws.
std::vector<ColoredVertex>& ScratchVertices()
{
    static std::vector<ColoredVertex> vertices;
    // Clearing keeps the capacity, so later draws rarely allocate. The one list is shared, so its
    // contents last only until the next circle or polygon asks for it.
    vertices.clear();
    return vertices;
}
} // namespace

GVObject* GVCreateD3D8RenderSystem() { return new GVD3D8RenderSystem(); }

GVD3D8RenderSystem::GVD3D8RenderSystem()
{
    SD8MatrixIdentity(&m_SavedWorld);
    SD8MatrixIdentity(&m_SavedProjection);
    SD8MatrixIdentity(&m_SavedView);
}

GVD3D8RenderSystem::~GVD3D8RenderSystem() { Release(); }

// Returns the object to its state before Init. Each pointer is nulled after its release, so a
// second call, such as the destructor's, finds nothing left to free.
void GVD3D8RenderSystem::Release()
{
    m_ClearColor = 0xFF000000u;
    m_CurrentColor = 0xFFFFFFFFu;
    m_RenderMode = GV_RENDER_MODE_3D;
    // The texture is only forgotten here, not released.
    m_pCurrentTexture = nullptr;
    m_VendorText.clear();
    m_DeviceText.clear();
    m_VersionText.clear();
    // The stack is freed here too, so that a second Init does not leak the first.
    if (m_pMatrixStack != nullptr)
    {
        m_pMatrixStack->Release();
        m_pMatrixStack = nullptr;
    }
    if (m_pDevice != nullptr)
    {
        // The device goes before the Direct3D object that created it.
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
    if (m_pDirect3D != nullptr)
    {
        m_pDirect3D->Release();
        m_pDirect3D = nullptr;
    }
}

const char* GVD3D8RenderSystem::ResultName(SD8Result result)
{
    switch (result)
    {
    case SD8_OK: return "D3D_OK";
    case SD8ERR_INVALIDCALL: return "D3DERR_INVALIDCALL";
    case SD8ERR_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case SD8ERR_OUTOFVIDEOMEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case SD8ERR_NOTAVAILABLE: return "D3DERR_NOTAVAILABLE";
    case SD8ERR_INVALIDDATA: return "D3DXERR_INVALIDDATA";
    // An empty string, not null, because callers hand the result straight to a %s in the log.
    default: return "";
    }
}

const char* GVD3D8RenderSystem::FormatName(SD8Format format)
{
    switch (format)
    {
    case SD8FMT_R8G8B8: return "D3DFMT_R8G8B8";
    case SD8FMT_A8R8G8B8: return "D3DFMT_A8R8G8B8";
    case SD8FMT_X8R8G8B8: return "D3DFMT_X8R8G8B8";
    case SD8FMT_R5G6B5: return "D3DFMT_R5G6B5";
    case SD8FMT_X1R5G5B5: return "D3DFMT_X1R5G5B5";
    case SD8FMT_A1R5G5B5: return "D3DFMT_A1R5G5B5";
    case SD8FMT_A4R4G4B4: return "D3DFMT_A4R4G4B4";
    case SD8FMT_R3G3B2: return "D3DFMT_R3G3B2";
    case SD8FMT_A8: return "D3DFMT_A8";
    case SD8FMT_A8R3G3B2: return "D3DFMT_A8R3G3B2";
    case SD8FMT_X4R4G4B4: return "D3DFMT_X4R4G4B4";
    case SD8FMT_D16_LOCKABLE: return "D3DFMT_D16_LOCKABLE";
    case SD8FMT_D32: return "D3DFMT_D32";
    case SD8FMT_D15S1: return "D3DFMT_D15S1";
    case SD8FMT_D24S8: return "D3DFMT_D24S8";
    case SD8FMT_D24X8: return "D3DFMT_D24X8";
    case SD8FMT_D24X4S4: return "D3DFMT_D24X4S4";
    case SD8FMT_D16: return "D3DFMT_D16";
    default: return "";
    }
}

// Returns 0 at the first step that fails and leaves what was already created in the members, where
// Release finds it.
int GVD3D8RenderSystem::Init()
{
    GVLog* log = GetLog();
    const GVEngineSettings& settings = Settings();
    m_pDirect3D = SD8Direct3D::Create(SD8_SDK_VERSION);
    if (m_pDirect3D == nullptr)
    {
        log->Error("Direct3DCreate8 Failed");
        return 0;
    }
    // The capabilities are kept in m_Caps, from which IsSupported and GetCapValue answer later.
    if (m_pDirect3D->GetDeviceCaps(SD8_ADAPTER_DEFAULT, SD8DEVTYPE_HAL, &m_Caps) != SD8_OK)
    {
        log->Error("GetDeviceCaps Failed");
        return 0;
    }
    SD8AdapterIdentifier identifier;
    m_pDirect3D->GetAdapterIdentifier(SD8_ADAPTER_DEFAULT, SD8_ENUM_NO_WHQL_LEVEL, &identifier);
    m_VendorText = GVString("Driver: ") + identifier.Driver;
    m_DeviceText = identifier.Description;
    char version[128];
    // Each half of the driver version packs two 16-bit numbers: a high part of 0x0006000E prints
    // as Product 6, Version 14.
    std::snprintf(version, sizeof version, "Product: %d Version: %d.%d Build: %d",
                  static_cast<int>(identifier.DriverVersionHighPart >> 16),
                  static_cast<int>(identifier.DriverVersionHighPart & 0xFFFF),
                  static_cast<int>(identifier.DriverVersionLowPart >> 16),
                  static_cast<int>(identifier.DriverVersionLowPart & 0xFFFF));
    m_VersionText = version;

    SD8DisplayMode desktop;
    // The desktop format is needed only for a windowed back buffer. Full screen uses a fixed
    // format, so there the failure is logged and Init goes on.
    if (m_pDirect3D->GetAdapterDisplayMode(SD8_ADAPTER_DEFAULT, &desktop) != SD8_OK ||
        desktop.Format == SD8FMT_UNKNOWN)
    {
        log->Error("Can't determine desktop video mode");
        if (!settings.FullScreen)
            return 0;
    }

    SDL_Window* window = GVGetSDLWindow();
    // Filled in the member, not in a local, because BeginScene needs the same parameters again to
    // reset a lost device.
    SD8PresentParameters& pp = m_PresentParameters;
    pp = SD8PresentParameters{};
    pp.BackBufferWidth = static_cast<unsigned>(settings.Width);
    pp.BackBufferHeight = static_cast<unsigned>(settings.Height);
    pp.BackBufferCount = 1;
    pp.MultiSampleType = 0;
    pp.hDeviceWindow = window;
    pp.EnableAutoDepthStencil = 0;
    pp.Flags = 0;
    if (!settings.FullScreen)
    {
        // A windowed Direct3D 8 device takes the desktop's format and accepts only a refresh rate
        // of 0 and the default interval.
        pp.BackBufferFormat = desktop.Format;
        pp.SwapEffect = SD8SWAPEFFECT_COPY;
        pp.Windowed = 1;
        pp.FullScreen_RefreshRateInHz = 0;
        pp.FullScreen_PresentationInterval = SD8_PRESENT_INTERVAL_DEFAULT;
    }
    else
    {
        // Full screen does not depend on the desktop format. The immediate interval presents
        // without waiting for the vertical retrace.
        pp.BackBufferFormat = SD8FMT_X8R8G8B8;
        pp.SwapEffect = SD8SWAPEFFECT_FLIP;
        pp.Windowed = 0;
        pp.FullScreen_RefreshRateInHz = SD8_PRESENT_RATE_DEFAULT;
        pp.FullScreen_PresentationInterval = SD8_PRESENT_INTERVAL_IMMEDIATE;
    }
    if (m_pDirect3D->CreateDevice(SD8_ADAPTER_DEFAULT, SD8DEVTYPE_HAL, window,
                                  SD8_CREATE_SOFTWARE_VERTEXPROCESSING, &pp, &m_pDevice) != SD8_OK)
    {
        log->Error("Can't create Direct3D Device");
        return 0;
    }
    const SD8Viewport viewport{0, 0, static_cast<unsigned>(settings.Width), static_cast<unsigned>(settings.Height),
                               settings.ZNear, settings.ZFar};
    if (const SD8Result result = m_pDevice->SetViewport(&viewport); result != SD8_OK)
    {
        log->Error("SetViewport Failed. Error code: %s", ResultName(result));
        return 0;
    }
    if (settings.FullScreen)
    {
        SD8DisplayMode mode;
        // None of the three outcomes fails Init. Either the display was switched and the mode is
        // logged, or the switch failed with a reason, or there was no such mode to switch to.
        if (m_pDevice->HoldsTheDisplay())
        {
            if (m_pDevice->GetDisplayMode(&mode) == SD8_OK)
                log->Message("SetDisplayMode(%dx%dx%s %dHz) - Ok", static_cast<int>(mode.Width),
                             static_cast<int>(mode.Height), FormatName(mode.Format),
                             static_cast<int>(mode.RefreshRate));
        }
        else if (!m_pDevice->DisplayError().empty())
            log->Warning("Can't switch the display to %d x %d: %s; the full-screen game is shown at that size in the "
                         "middle of the screen.",
                         settings.Width, settings.Height, m_pDevice->DisplayError().c_str());
        else
            log->Warning("The display has no %d x %d mode: the full-screen game is shown at that size in the middle "
                         "of the screen.",
                         settings.Width, settings.Height);
    }
    if (const SD8Result result = SD8MatrixStack::Create(0, &m_pMatrixStack); result != SD8_OK)
    {
        log->Error("D3DXCreateMatrixStack Failed. Error code: %s", ResultName(result));
        return 0;
    }
    // Makes the device draw the final pixel of a line too, so DrawLine includes its end point.
    m_pDevice->SetRenderState(SD8RS_LASTPIXEL, 1);
    // Comes last because it is given this object and the texts, which the steps above have filled.
    GVLogRenderInfo(*this, "Direct3D 8", m_DeviceText, m_VendorText, m_VersionText);
    return 1;
}


// Returns 0 when the frame cannot be drawn. Since the device state is tested on each call, a lost
// device is simply tried again at the next frame.
int GVD3D8RenderSystem::BeginScene()
{
    if (m_pDevice == nullptr)
        return 0;
    const SD8Result level = m_pDevice->TestCooperativeLevel();
    // A lost device cannot be reset yet, so the frame is skipped.
    if (level == SD8ERR_DEVICELOST)
        return 0;
    if (level == SD8ERR_DEVICENOTRESET)
    {
        // At the game's size as the window keeps it now.
        const GVEngineSettings& settings = Settings();
        m_PresentParameters.BackBufferWidth = static_cast<unsigned>(settings.Width);
        m_PresentParameters.BackBufferHeight = static_cast<unsigned>(settings.Height);
        // If the reset fails, the device still needs one, and the next call gets here again.
        if (m_pDevice->Reset(&m_PresentParameters) != SD8_OK)
            return 0;
    }
    const SD8Result result = m_pDevice->BeginScene();
    // Set anew for each scene, so a blend change made while drawing lasts no longer than the next
    // BeginScene. The result is source * alpha + destination * (1 - alpha): an alpha of 255 covers
    // what is behind, and 0 leaves it.
    m_pDevice->SetRenderState(SD8RS_ALPHABLENDENABLE, 1);
    m_pDevice->SetRenderState(SD8RS_SRCBLEND, SD8BLEND_SRCALPHA);
    m_pDevice->SetRenderState(SD8RS_DESTBLEND, SD8BLEND_INVSRCALPHA);
    return result == SD8_OK ? 1 : 0;
}

int GVD3D8RenderSystem::EndScene()
{
    if (m_pDevice == nullptr)
        return 0;
    m_pDevice->EndScene();
    // Null arguments present the whole back buffer to the device's own window. The result is not
    // checked here; a device lost at this point shows up in the next BeginScene.
    m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    return 1;
}

// Answers the masked capability bit itself, so callers must test for non-zero and not for 1. A
// capability without a case here counts as supported.
int GVD3D8RenderSystem::IsSupported(int capability)
{
    switch (capability)
    {
    case GV_CAP_ANISOTROPY: return static_cast<int>(m_Caps.RasterCaps & SD8PRASTERCAPS_ANISOTROPY);
    case GV_CAP_CUBE_MAPS: return static_cast<int>(m_Caps.TextureCaps & SD8PTEXTURECAPS_CUBEMAP);
    case GV_CAP_TEXTURE_DOT3: return static_cast<int>(m_Caps.TextureOpCaps & SD8TEXOPCAPS_DOTPRODUCT3);
    default: return 1;
    }
}

int GVD3D8RenderSystem::GetCapValue(int capability)
{
    switch (capability)
    {
    case GV_CAP_MAX_TEXTURE_WIDTH: return static_cast<int>(m_Caps.MaxTextureWidth);
    case GV_CAP_MAX_TEXTURE_HEIGHT: return static_cast<int>(m_Caps.MaxTextureHeight);
    case GV_CAP_TEXTURE_UNITS: return static_cast<int>(m_Caps.MaxSimultaneousTextures);
    case GV_CAP_ANISOTROPY: return static_cast<int>(m_Caps.MaxAnisotropy);
    // Taken from the settings, unlike the values above, which come from the device.
    case GV_CAP_STENCIL_BITS: return Settings().StencilBits;
    default: return 0;
    }
}

void GVD3D8RenderSystem::ClearColorBuffer()
{
    // A count of 0 with no rectangles clears the whole viewport. The flag picks the buffer, so the
    // depth and stencil values passed along have no effect here.
    if (m_pDevice != nullptr)
        m_pDevice->Clear(0, nullptr, SD8CLEAR_TARGET, m_ClearColor, 1.0f, 0);
}

void GVD3D8RenderSystem::ClearDepthBuffer()
{
    if (m_pDevice != nullptr)
        m_pDevice->Clear(0, nullptr, SD8CLEAR_ZBUFFER, m_ClearColor, 1.0f, 0);
}

void GVD3D8RenderSystem::ClearStencilBuffer()
{
    if (m_pDevice != nullptr)
        m_pDevice->Clear(0, nullptr, SD8CLEAR_STENCIL, m_ClearColor, 1.0f, 0);
}

// Only stores the colour; it shows at the next ClearColorBuffer.
void GVD3D8RenderSystem::SetClearColor(GVColor color) { m_ClearColor = ToD3DColor(color); }

// Switches between the 3D state and a flat pixel projection. Entering 2D saves the matrices, depth
// and lighting states, and leaving puts them back. There is one saved set and each entry
// overwrites it, so 2D is to be left before it is entered again.
void GVD3D8RenderSystem::SetRenderMode(int mode)
{
    if (m_pDevice == nullptr)
        return;
    const GVEngineSettings& settings = Settings();
    switch (mode)
    {
    case GV_RENDER_MODE_2D:
    {
        m_pDevice->GetTransform(SD8TS_PROJECTION, &m_SavedProjection);
        m_pDevice->GetTransform(SD8TS_WORLD, &m_SavedWorld);
        m_pDevice->GetTransform(SD8TS_VIEW, &m_SavedView);
        m_pDevice->GetRenderState(SD8RS_ZENABLE, &m_SavedDepthTest);
        m_pDevice->GetRenderState(SD8RS_ZWRITEENABLE, &m_SavedDepthWrite);
        m_pDevice->GetRenderState(SD8RS_LIGHTING, &m_SavedLighting);
        SD8Matrix projection, world, view;
        // Maps x from 0 to Width and y from 0 to Height onto the screen with y growing upwards. At
        // a height of 480, y 0 lies at the bottom edge and y 480 at the top.
        SD8MatrixOrthoOffCenterLH(&projection, 0.0f, F(settings.Width), 0.0f, F(settings.Height), 0.0f, 1.0f);
        // Replaces the z scale of 1 that the range 0 to 1 gives, so z is negated: a z of -0.25
        // ends up at depth 0.25.
        projection.m[2][2] = -1.0f;
        SD8MatrixIdentity(&world);
        SD8MatrixTranslation(&view, -0.5f, 0.5f, 0.0f); // integer coordinates onto pixel centres
        m_pDevice->SetTransform(SD8TS_PROJECTION, &projection);
        m_pDevice->SetTransform(SD8TS_WORLD, &world);
        m_pDevice->SetTransform(SD8TS_VIEW, &view);
        // Without the depth test, later drawing covers earlier drawing. Lighting is off because
        // the vertices carry no normals and their diffuse colour is meant to show as it is.
        m_pDevice->SetRenderState(SD8RS_ZENABLE, 0);
        m_pDevice->SetRenderState(SD8RS_ZWRITEENABLE, 0);
        m_pDevice->SetRenderState(SD8RS_LIGHTING, 0);
        m_RenderMode = GV_RENDER_MODE_2D;
        break;
    }
    case GV_RENDER_MODE_LEAVE_2D:
        // Restores only when 2D is really on; otherwise an old saved set would replace the current
        // 3D state.
        if (m_RenderMode == GV_RENDER_MODE_2D)
        {
            m_pDevice->SetTransform(SD8TS_PROJECTION, &m_SavedProjection);
            m_pDevice->SetTransform(SD8TS_WORLD, &m_SavedWorld);
            m_pDevice->SetTransform(SD8TS_VIEW, &m_SavedView);
            m_pDevice->SetRenderState(SD8RS_ZENABLE, m_SavedDepthTest);
            m_pDevice->SetRenderState(SD8RS_ZWRITEENABLE, m_SavedDepthWrite);
            m_pDevice->SetRenderState(SD8RS_LIGHTING, m_SavedLighting);
        }
        m_RenderMode = GV_RENDER_MODE_3D;
        break;
    case GV_RENDER_MODE_3D:
        // Leaves 2D through the case above, so the restoring is written in one place.
        if (m_RenderMode != GV_RENDER_MODE_3D)
            SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
        m_RenderMode = GV_RENDER_MODE_3D;
        break;
    default: break;
    }
}

void GVD3D8RenderSystem::OnWndResize()
{
    if (m_pDevice == nullptr)
        return;
    const GVEngineSettings& settings = Settings();
    const SD8Viewport viewport{0, 0, static_cast<unsigned>(settings.Width), static_cast<unsigned>(settings.Height),
                               settings.ZNear, settings.ZFar};
    // A viewport failure is only a warning, and the projection is still brought up to the new
    // size.
    if (const SD8Result result = m_pDevice->SetViewport(&viewport); result != SD8_OK)
        GetLog()->Warning("SetViewport Failed. Error code: %s", ResultName(result));
    // The sizes become floats before the division: 800 by 600 must give 1.333, where integers
    // would give 1.
    SetPerspective(settings.FieldOfView, F(settings.Width) / F(settings.Height), settings.ZNear, settings.ZFar);
}

void GVD3D8RenderSystem::SetPerspective(float, float, float, float)
{
    if (m_pDevice == nullptr)
        return;
    // Built from the settings, as the only caller passes them; the settings
    // hold degrees and the matrix helper takes radians.
    const GVEngineSettings& settings = Settings();
    SD8Matrix projection;
    // 0.0174533 is pi / 180, so a field of view of 45 degrees goes in as about 0.785. The angle is
    // the vertical one; the aspect ratio widens it.
    SD8MatrixPerspectiveFovLH(&projection, settings.FieldOfView * 0.0174533f, F(settings.Width) / F(settings.Height),
                              settings.ZNear, settings.ZFar);
    m_pDevice->SetTransform(SD8TS_PROJECTION, &projection);
}

void GVD3D8RenderSystem::PushMatrix()
{
    if (m_pMatrixStack != nullptr)
        m_pMatrixStack->Push();
}

void GVD3D8RenderSystem::Translate(float x, float y, float z)
{
    if (m_pDevice == nullptr)
        return;
    SD8Matrix view, translation;
    m_pDevice->GetTransform(SD8TS_VIEW, &view);
    SD8MatrixTranslation(&translation, x, y, z);
    // The translation is multiplied on the right of the current view matrix, so it acts after the
    // view, along the camera's axes. Since the product is written back, successive calls add up.
    SD8MatrixMultiply(&view, &view, &translation);
    m_pDevice->SetTransform(SD8TS_VIEW, &view);
}

void GVD3D8RenderSystem::PopMatrix()
{
    if (m_pMatrixStack != nullptr)
        m_pMatrixStack->Pop();
}

void GVD3D8RenderSystem::EnableDepthTest()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ZENABLE, 1);
}

void GVD3D8RenderSystem::DisableDepthTest()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ZENABLE, 0);
}

void GVD3D8RenderSystem::EnableDepthWrite()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ZWRITEENABLE, 1);
}

void GVD3D8RenderSystem::DisableDepthWrite()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ZWRITEENABLE, 0);
}

void GVD3D8RenderSystem::SetDepthFunc(int func)
{
    // An unknown code becomes NEVER, so nothing passes the depth test.
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ZFUNC, CompareFunc(func, SD8CMP_NEVER));
}

void GVD3D8RenderSystem::EnableTexturing()
{
    if (m_pDevice == nullptr)
        return;
    // Stage 0 multiplies the texture by the vertex colour, in colour and in alpha. White leaves
    // the texture unchanged, and a vertex alpha of 128 makes it about half transparent. This also
    // undoes the disabled stage that DisableTexturing leaves.
    m_pDevice->SetTextureStageState(0, SD8TSS_COLOROP, SD8TOP_MODULATE);
    m_pDevice->SetTextureStageState(0, SD8TSS_COLORARG1, SD8TA_TEXTURE);
    m_pDevice->SetTextureStageState(0, SD8TSS_COLORARG2, SD8TA_DIFFUSE);
    m_pDevice->SetTextureStageState(0, SD8TSS_ALPHAOP, SD8TOP_MODULATE);
    m_pDevice->SetTextureStageState(0, SD8TSS_ALPHAARG1, SD8TA_TEXTURE);
    m_pDevice->SetTextureStageState(0, SD8TSS_ALPHAARG2, SD8TA_DIFFUSE);
}

void GVD3D8RenderSystem::DisableTexturing()
{
    if (m_pDevice == nullptr)
        return;
    // Unbinding the texture and disabling the stage leaves the plain vertex colour.
    // m_pCurrentTexture is cleared with it so that it does not name a texture the device no longer
    // has.
    m_pDevice->SetTexture(0, nullptr);
    m_pDevice->SetTextureStageState(0, SD8TSS_COLOROP, SD8TOP_DISABLE);
    m_pCurrentTexture = nullptr;
}

void GVD3D8RenderSystem::EnableLighting()
{
    // Entering 2D mode turns this state off and leaving it restores the earlier value, so a change
    // made within 2D ends there.
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_LIGHTING, 1);
}

void GVD3D8RenderSystem::DisableLighting()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_LIGHTING, 0);
}

void GVD3D8RenderSystem::EnableAlphaTest()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ALPHATESTENABLE, 1);
}

void GVD3D8RenderSystem::DisableAlphaTest()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ALPHATESTENABLE, 0);
}

// An unknown code becomes ALWAYS, the opposite of SetDepthFunc, so the test then rejects nothing.
void GVD3D8RenderSystem::SetAlphaFunc(int func, float)
{
    // The reference stays the device's default of 0 (the program passes 0).
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ALPHAFUNC, CompareFunc(func, SD8CMP_ALWAYS));
}

void GVD3D8RenderSystem::EnableBlending()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ALPHABLENDENABLE, 1);
}

void GVD3D8RenderSystem::DisableBlending()
{
    // Holds until EnableBlending or the next BeginScene, which turns blending on again.
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_ALPHABLENDENABLE, 0);
}

void GVD3D8RenderSystem::SetBlendFunc(int source, int destination)
{
    if (m_pDevice == nullptr)
        return;
    // ONE with ONE, for instance, adds the drawing to what is already there. BeginScene sets the
    // usual alpha factors again.
    m_pDevice->SetRenderState(SD8RS_SRCBLEND, BlendFactor(source));
    m_pDevice->SetRenderState(SD8RS_DESTBLEND, BlendFactor(destination));
}

void GVD3D8RenderSystem::EnableLineSmooth()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_EDGEANTIALIAS, 1);
}

void GVD3D8RenderSystem::DisableLineSmooth()
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(SD8RS_EDGEANTIALIAS, 0);
}

// The caller owns the texture returned. On failure the half-made object is released and deleted
// here, and the answer is null.
GVIRenderTexture* GVD3D8RenderSystem::CreateTexture(GVImage* image, const GVTextureParams* params)
{
    GVD3D8RenderTexture* texture = new GVD3D8RenderTexture();
    if (!texture->Create(image, params))
    {
        texture->Release();
        delete texture;
        return nullptr;
    }
    return texture;
}

void GVD3D8RenderSystem::SetTexture(GVIRenderTexture* texture)
{
    // Null keeps the texture that is bound now; unbinding is done by DisableTexturing.
    if (texture != nullptr)
        texture->Bind();
}

GVGUIFont* GVD3D8RenderSystem::CreateFont(const GVString& name, GVImage* glyphSheet)
{
    // Rejects an unsuitable sheet before anything is allocated. This return logs nothing here,
    // unlike the failures below.
    if (!GVGUIFont::IsSquareSheet(glyphSheet))
        return nullptr;
    // The nothrow form returns null when memory runs out, which is what lets the check below work.
    GVD3D8GUIFont16x16* font = new (std::nothrow) GVD3D8GUIFont16x16();
    if (font == nullptr)
    {
        GetLog()->Error("GVD3D8RenderSystem::CreateFont(%s) Can't allocate font.", name.c_str());
        return nullptr;
    }
    if (!font->Create(name, glyphSheet))
    {
        GetLog()->Error("GVD3D8RenderSystem::CreateFont(%s) Can't create font from image.", name.c_str());
        // The font's destructor releases whatever Create had already acquired.
        delete font;
        return nullptr;
    }
    return font;
}

void GVD3D8RenderSystem::SetColorPtr(const GVColor* color)
{
    // Null leaves the current colour as it was.
    if (color != nullptr)
        m_CurrentColor = ToD3DColor(*color);
}

// No device call is made: the colour is copied into the vertices of later draws, and what is
// already drawn keeps its own.
void GVD3D8RenderSystem::SetColor(GVColor color) { m_CurrentColor = ToD3DColor(color); }

// Takes a count of primitives, not of vertices. For n primitives the array must hold n vertices
// for a point list, 2n for a line list, n + 1 for a line strip and n + 2 for a triangle fan.
void GVD3D8RenderSystem::DrawColored(SD8PrimitiveType type, unsigned primitives, const void* vertices)
{
    if (m_pDevice == nullptr)
        return;
    // In Direct3D 8 a vertex format passed in place of a shader handle selects the fixed-function
    // pipeline.
    m_pDevice->SetVertexShader(kColoredFVF);
    m_pDevice->DrawPrimitiveUP(type, primitives, vertices, sizeof(ColoredVertex));
}

// Uses whatever texture is bound, so SetTexture has to come first. The counting rule of
// DrawColored applies here too.
void GVD3D8RenderSystem::DrawTextured(SD8PrimitiveType type, unsigned primitives, const void* vertices)
{
    if (m_pDevice == nullptr)
        return;
    m_pDevice->SetVertexShader(kTexturedFVF);
    m_pDevice->DrawPrimitiveUP(type, primitives, vertices, sizeof(TexturedVertex));
}

void GVD3D8RenderSystem::DrawPoint(int x, int y, float z)
{
    const ColoredVertex v[1] = {{F(x), F(y), z, m_CurrentColor}};
    DrawColored(SD8PT_POINTLIST, 1, v);
}

void GVD3D8RenderSystem::DrawPointAlt(int x, int y, float z) { DrawPoint(x, y, z); }

// Both ends lie at z 0, and the unnamed last argument is not used.
void GVD3D8RenderSystem::DrawLine(int x1, int y1, int x2, int y2, float)
{
    const ColoredVertex v[2] = {{F(x1), F(y1), 0.0f, m_CurrentColor}, {F(x2), F(y2), 0.0f, m_CurrentColor}};
    DrawColored(SD8PT_LINELIST, 1, v);
}

void GVD3D8RenderSystem::DrawLineAlt(int x1, int y1, int x2, int y2, float z) { DrawLine(x1, y1, x2, y2, z); }

void GVD3D8RenderSystem::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int filled,
                                  float z)
{
    const SD8Color c = m_CurrentColor;
    // The fifth vertex repeats the first to close the outline, which takes four segments. The
    // filled form uses only the first four, as triangles 1-2-3 and 1-3-4, so the corners must run
    // in order around a convex shape.
    const ColoredVertex v[5] = {{F(x1), F(y1), z, c}, {F(x2), F(y2), z, c}, {F(x3), F(y3), z, c},
                                {F(x4), F(y4), z, c}, {F(x1), F(y1), z, c}};
    if (filled)
        DrawColored(SD8PT_TRIANGLEFAN, 2, v);
    else
        DrawColored(SD8PT_LINESTRIP, 4, v);
}

void GVD3D8RenderSystem::DrawTexturedQuadUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3,
                                            int y3, int x4, int y4, const float* uv, float z)
{
    // Without a texture the quad is drawn with the one already bound.
    if (texture != nullptr)
        SetTexture(texture);
    const SD8Color c = m_CurrentColor;
    // uv holds the first u, first v, second u and second v. Corner 1 gets the first pair and
    // corner 3 the second; corners 2 and 4 mix them. The corners are sent in the order 1, 4, 3, 2,
    // which reverses the winding the caller gave.
    const TexturedVertex v[4] = {{F(x1), F(y1), z, c, uv[0], uv[1]},
                                 {F(x4), F(y4), z, c, uv[0], uv[3]},
                                 {F(x3), F(y3), z, c, uv[2], uv[3]},
                                 {F(x2), F(y2), z, c, uv[2], uv[1]}};
    DrawTextured(SD8PT_TRIANGLEFAN, 2, v);
}

void GVD3D8RenderSystem::DrawTexturedQuad(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, int x3,
                                          int y3, int x4, int y4, float z)
{
    // The full range of both coordinates, so the whole texture is shown once.
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawTexturedQuadUV(texture, x1, y1, x2, y2, x3, y3, x4, y4, uv, z);
}

void GVD3D8RenderSystem::DrawGradientRect(int x1, int y1, int x2, int y2, GVColor first, GVColor second,
                                          int direction, float z)
{
    const SD8Color a = ToD3DColor(first), b = ToD3DColor(second);
    // Direction 0: first on the y1 edge; otherwise first on the x1 edge.
    const SD8Color c11 = a, c22 = b;
    // Corner (x1, y1) has the first colour and (x2, y2) the second in both cases; the direction
    // decides only the other two. The device blends the colours between the corners.
    const SD8Color c12 = direction == 0 ? b : a; // (x1, y2)
    const SD8Color c21 = direction == 0 ? a : b; // (x2, y1)
    const ColoredVertex v[4] = {
        {F(x1), F(y1), z, c11}, {F(x1), F(y2), z, c12}, {F(x2), F(y2), z, c22}, {F(x2), F(y1), z, c21}};
    DrawColored(SD8PT_TRIANGLEFAN, 2, v);
}

void GVD3D8RenderSystem::DrawRect(int x1, int y1, int x2, int y2, int filled, float z)
{
    // The corners run up the x1 side and back down the x2 side. With x1 < x2 and y1 < y2 that is
    // clockwise in the 2D projection, the winding that Direct3D's default culling keeps.
    DrawQuad(x1, y1, x1, y2, x2, y2, x2, y1, filled, z);
}

void GVD3D8RenderSystem::DrawRectAlt(int x1, int y1, int x2, int y2, int filled, float z)
{
    DrawRect(x1, y1, x2, y2, filled, z);
}

void GVD3D8RenderSystem::DrawTexturedRectUV(GVIRenderTexture* texture, int x1, int y1, int x2, int y2,
                                            const float* uv, float z)
{
    // Passed in the opposite order to DrawRect because DrawTexturedQuadUV reverses it, so both
    // reach the device with the same winding.
    DrawTexturedQuadUV(texture, x1, y1, x2, y1, x2, y2, x1, y2, uv, z);
}

void GVD3D8RenderSystem::DrawTexturedRect(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z)
{
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawTexturedRectUV(texture, x1, y1, x2, y2, uv, z);
}

void GVD3D8RenderSystem::DrawTexturedRectAlt(GVIRenderTexture* texture, int x1, int y1, int x2, int y2, float z)
{
    DrawTexturedRect(texture, x1, y1, x2, y2, z);
}

void GVD3D8RenderSystem::DrawTexture(GVIRenderTexture* texture, int x, int y, float z)
{
    // Null draws nothing here, unlike in the rectangle methods, because the size comes from the
    // texture itself.
    if (texture == nullptr)
        return;
    // One texel per unit: a 64 by 32 texture at (10, 20) reaches to (74, 52).
    DrawTexturedRect(texture, x, y, x + texture->GetWidth(), y + texture->GetHeight(), z);
}

void GVD3D8RenderSystem::DrawTextureAlt(GVIRenderTexture* texture, int x, int y, float z)
{
    DrawTexture(texture, x, y, z);
}

void GVD3D8RenderSystem::DrawCircleAlt(int x, int y, int radius, int filled, float z)
{
    DrawCircle(x, y, radius, filled, z);
}

// Approximates the circle by points 20 degrees apart, as a fan around the centre when filled and
// as a line strip otherwise.
void GVD3D8RenderSystem::DrawCircle(int x, int y, int radius, int filled, float z)
{
    std::vector<ColoredVertex>& v = ScratchVertices();
    const SD8Color c = m_CurrentColor;
    // The centre goes in first because a triangle fan turns around its first vertex.
    if (filled)
        v.push_back({F(x), F(y), 0.0f, c});
    // Sine drives x and cosine y, so degree 0 lies at y + radius. The casts drop the fraction to
    // land on whole coordinates: centre (100, 100), radius 10 and 20 degrees give (103, 109).
    auto rim = [&](int degrees) {
        const float a = static_cast<float>(degrees) * 0.0174533f;
        v.push_back({F(static_cast<int>(F(x) + F(radius) * g_pMath->Sin(a))),
                     F(static_cast<int>(F(y) + F(radius) * g_pMath->Cos(a))), z, c});
    };
    rim(0);
    // 360 is included to come back to the starting direction and close the shape. With the extra
    // point above, that makes 20 rim points.
    for (int degrees = 0; degrees <= 360; degrees += 20)
        rim(degrees);
    // Filled, there are 21 vertices and so 19 triangles; as an outline there are 20 vertices and
    // 19 segments. The first of either has no extent, since degree 0 is there twice.
    const unsigned count = static_cast<unsigned>(v.size());
    if (filled)
        DrawColored(SD8PT_TRIANGLEFAN, count - 2, v.data());
    else
        DrawColored(SD8PT_LINESTRIP, count - 1, v.data());
}

// points holds count pairs of x and y, so the array needs 2 * count integers.
void GVD3D8RenderSystem::DrawPolygon(const int* points, int count, int filled, float z)
{
    // Fewer than three points make no polygon: nothing is drawn.
    if (points == nullptr || count < 3)
        return;
    std::vector<ColoredVertex>& v = ScratchVertices();
    const SD8Color c = m_CurrentColor;
    // The first point becomes the centre of the fan, so a filled shape comes out right when it is
    // convex. It is added again by the loop: four points give five vertices and three triangles,
    // the first without area.
    if (filled)
        v.push_back({F(points[0]), F(points[1]), z, c});
    for (int i = 0; i < count; ++i)
        v.push_back({F(points[2 * i]), F(points[2 * i + 1]), z, c});
    if (filled)
    {
        DrawColored(SD8PT_TRIANGLEFAN, static_cast<unsigned>(v.size()) - 2, v.data());
        return;
    }
    // Repeating the first point closes the outline, so count + 1 vertices make count segments.
    v.push_back(v.front());
    DrawColored(SD8PT_LINESTRIP, static_cast<unsigned>(count), v.data());
}

void GVD3D8RenderSystem::DrawRoundRect(int x, int y, int width, int height, int filled, float z)
{
    // Turns a size into the opposite corner: (10, 20) with 100 by 50 ends at (110, 70).
    DrawRectAlt(x, y, x + width, y + height, filled, z);
}
