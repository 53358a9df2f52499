/*
 * Serves as the reference-counted starting point of the renderer: a caller gets past the version
 * check, asks about the single adapter, then creates a device on it. The queries answer from fixed
 * values, except the display mode, which comes from SDL. They check their arguments before
 * writing, so a refused query leaves the caller's struct untouched. The new device is not handed
 * this object, so creating one leaves the count here unchanged.
 */
#include "platform/render_d3d8/SD8Direct3D.h"

#include "platform/render_d3d8/SD8Device.h"

#include <SDL.h>

#include <cstdio>

SD8Direct3D* SD8Direct3D::Create(unsigned sdkVersion)
{
    if (sdkVersion != SD8_SDK_VERSION)
        return nullptr;
    return new SD8Direct3D();
}

unsigned SD8Direct3D::AddRef() { return ++m_RefCount; }

unsigned SD8Direct3D::Release()
{
    // Kept in a local because the member is gone once the object deletes itself.
    const unsigned left = --m_RefCount;
    if (left == 0)
        delete this;
    return left;
}

SD8Result SD8Direct3D::GetDeviceCaps(unsigned adapter, SD8DevType type, SD8Caps* caps)
{
    if (adapter != SD8_ADAPTER_DEFAULT || type != SD8DEVTYPE_HAL || caps == nullptr)
        return SD8ERR_INVALIDCALL;
    *caps = SD8Caps{};
    caps->DeviceType = type;
    caps->MaxTextureWidth = 2048;
    caps->MaxTextureHeight = 2048;
    caps->MaxSimultaneousTextures = 1; // stage 0 is the only one drawn
    caps->MaxAnisotropy = 1;
    return SD8_OK;
}

SD8Result SD8Direct3D::GetAdapterIdentifier(unsigned adapter, uint32_t, SD8AdapterIdentifier* identifier)
{
    if (adapter != SD8_ADAPTER_DEFAULT || identifier == nullptr)
        return SD8ERR_INVALIDCALL;
    *identifier = SD8AdapterIdentifier{};
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", "kelvara-sd8");
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s",
                  "Kelvara software Direct3D 8 device");
    identifier->DriverVersionHighPart = 8u << 16 | 1u; // product 8, version 1
    identifier->DriverVersionLowPart = 0u << 16 | 1u;  // .0, build 1
    return SD8_OK;
}

SD8Result SD8Direct3D::GetAdapterDisplayMode(unsigned adapter, SD8DisplayMode* mode)
{
    if (adapter != SD8_ADAPTER_DEFAULT || mode == nullptr)
        return SD8ERR_INVALIDCALL;
    SDL_DisplayMode desktop;
    // SDL is asked for the mode only when its video part is running; either failure leaves *mode
    // as it was.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return SD8ERR_NOTAVAILABLE;
    mode->Width = static_cast<unsigned>(desktop.w);
    mode->Height = static_cast<unsigned>(desktop.h);
    mode->RefreshRate = static_cast<unsigned>(desktop.refresh_rate);
    mode->Format = SD8FMT_X8R8G8B8;
    return SD8_OK;
}

SD8Result SD8Direct3D::CreateDevice(unsigned adapter, SD8DevType type, SDL_Window* focusWindow, uint32_t,
                                    SD8PresentParameters* parameters, SD8Device** device)
{
    if (device == nullptr)
        return SD8ERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != SD8_ADAPTER_DEFAULT || type != SD8DEVTYPE_HAL || parameters == nullptr)
        return SD8ERR_INVALIDCALL;
    const SD8Format format = parameters->BackBufferFormat;
    // An unknown format passes only for a windowed device; full screen has to name one of the two
    // 32-bit formats.
    if (format != SD8FMT_X8R8G8B8 && format != SD8FMT_A8R8G8B8 && !(parameters->Windowed && format == SD8FMT_UNKNOWN))
        return SD8ERR_INVALIDCALL;
    SDL_Window* window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
    // One zero is enough to replace both sizes: 640 x 0 with an 800 x 600 window becomes 800 x
    // 600.
    if (parameters->BackBufferWidth == 0 || parameters->BackBufferHeight == 0)
    {
        int w = 0, h = 0;
        if (window != nullptr)
            SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0)
            return SD8ERR_INVALIDCALL;
        parameters->BackBufferWidth = static_cast<unsigned>(w);
        parameters->BackBufferHeight = static_cast<unsigned>(h);
    }
    // Checked after the window's size is filled in, so that size is limited too: 8192 passes, 8193
    // does not. A refusal here leaves the filled-in size in *parameters.
    if (parameters->BackBufferWidth > 8192 || parameters->BackBufferHeight > 8192)
        return SD8ERR_OUTOFVIDEOMEMORY;
    *device = new SD8Device(focusWindow, *parameters);
    return SD8_OK;
}
