#pragma once

#include "platform/render_d3d8/SD8Types.h"

class SD8Device;

// The entry object of the software device: one adapter (the processor), its
// capabilities, identifier and desktop mode, and the device it creates.
class SD8Direct3D
{
public:
    // Null unless sdkVersion is SD8_SDK_VERSION. Freed by Release.
    static SD8Direct3D* Create(unsigned sdkVersion);

    unsigned AddRef();
    unsigned Release();

    SD8Result GetDeviceCaps(unsigned adapter, SD8DevType type, SD8Caps* caps);
    SD8Result GetAdapterIdentifier(unsigned adapter, uint32_t flags, SD8AdapterIdentifier* identifier);
    // The desktop's mode, through SDL; SD8ERR_NOTAVAILABLE without SDL video.
    SD8Result GetAdapterDisplayMode(unsigned adapter, SD8DisplayMode* mode);
    // A back buffer of 0 x 0 takes the window's size. On success *device holds
    // one reference and `parameters` the size chosen.
    SD8Result CreateDevice(unsigned adapter, SD8DevType type, SDL_Window* focusWindow, uint32_t behaviorFlags,
                           SD8PresentParameters* parameters, SD8Device** device);

private:
    SD8Direct3D() = default;
    ~SD8Direct3D() = default;

    unsigned m_RefCount = 1;
};
