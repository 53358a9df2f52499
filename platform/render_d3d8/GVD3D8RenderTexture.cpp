/*
 * Turns a picture into a managed device texture and makes it the one stage 0 samples. Create picks
 * the format and level count, then locks each image level and fills it through CopyTexels, which
 * reorders the colour bytes. Bind later attaches the texture and translates the game's filter and
 * wrap codes into stage states. The render system, looked up on each call, supplies the device and
 * holds the pointer to the bound texture. Bind and Release both update that pointer, which lets
 * repeated binds be skipped.
 */
#include "platform/render_d3d8/GVD3D8RenderTexture.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "platform/render_d3d8/GVD3D8RenderSystem.h"
#include "platform/render_d3d8/SD8Device.h"
#include "platform/render_d3d8/SD8Texture.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace
{
// Null when there is no render system or the active one is of another class, so callers test the
// result before use.
GVD3D8RenderSystem* D3D8RenderSystem() { return dynamic_cast<GVD3D8RenderSystem*>(GetRenderSystem()); }

// One level's pixels into a locked level as B, G, R (and A for RGBA); the
// fourth byte of an RGB picture's texels is left as it was. The format is
// a local, tested once a row: read from the member inside the loop, it was
// loaded again for every texel, as the byte writes may alias it.
void CopyTexels(const GVMipLevel& source, int format, const SD8LockedRect& locked)
{
    // Widened first so that the row offsets below are computed in size_t, not int.
    const size_t width = static_cast<size_t>(source.Width);
    for (int y = 0; y < source.Height; ++y)
    {
        // Destination rows are stepped by the locked pitch, which may exceed width * 4, while
        // source rows are packed: at width 5, row 2 of an RGB picture starts at byte 30.
        uint8_t* out = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * y;
        if (format == GV_IMAGE_FORMAT_RGBA)
        {
            const uint8_t* in = source.Pixels + static_cast<size_t>(y) * width * 4;
            if constexpr (std::endian::native == std::endian::little)
                // R, G, B, A to B, G, R, A: the word with its low and third bytes swapped.
                for (size_t x = 0; x < width; ++x, in += 4, out += 4)
                {
                    uint32_t word;
                    std::memcpy(&word, in, sizeof word);
                    // Bytes 11 22 33 44 (hex) load as 0x44332211. The mask keeps 0x44002200, the
                    // shifts add 0x33 and 0x110000, and 0x44112233 is stored as 33 22 11 44.
                    word = (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
                    std::memcpy(out, &word, sizeof word);
                }
            else
                for (size_t x = 0; x < width; ++x, in += 4, out += 4)
                {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                    out[3] = in[3];
                }
        }
        else if (format == GV_IMAGE_FORMAT_RGB)
        {
            const uint8_t* in = source.Pixels + static_cast<size_t>(y) * width * 3;
            // The steps differ because an X8R8G8B8 texel takes four bytes against three in the
            // source.
            for (size_t x = 0; x < width; ++x, in += 3, out += 4)
            {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
    }
}
} // namespace

GVD3D8RenderTexture::GVD3D8RenderTexture() = default;

// After an explicit Release this second pass finds a null pointer and only resets the fields
// again.
GVD3D8RenderTexture::~GVD3D8RenderTexture() { Release(); }

void GVD3D8RenderTexture::Release()
{
    // A later texture at this address must not pass for the bound one.
    if (GVD3D8RenderSystem* rs = D3D8RenderSystem(); rs != nullptr && rs->GetCurrentTexture() == this)
        rs->SetCurrentTexture(nullptr);
    if (m_pTexture != nullptr)
    {
        m_pTexture->Release();
        m_pTexture = nullptr;
    }
    m_Width = 0;
    m_Height = 0;
    m_Format = GV_IMAGE_FORMAT_RGB;
}

bool GVD3D8RenderTexture::Create(GVImage* image, const GVTextureParams* params)
{
    GVD3D8RenderSystem* rs = D3D8RenderSystem();
    SD8Device* device = rs != nullptr ? rs->GetDevice() : nullptr;
    // Null parameters keep those already held, at first the repeat set.
    if (params != nullptr)
        m_Params = *params;
    if (!TakeImageSize(image))
        return false;
    // Both formats have 32-bit texels, which CopyTexels relies on when it advances by four bytes.
    const SD8Format format = m_Format == GV_IMAGE_FORMAT_RGBA ? SD8FMT_A8R8G8B8 : SD8FMT_X8R8G8B8;
    const int imageLevels = image->GetLevelCount();
    // An image with 4 levels gets 4. A single-level image gets 1 if Mipmaps is 0, otherwise 0,
    // which asks Direct3D for the full chain: 7 levels for 64 x 64.
    const unsigned levels = imageLevels > 1 ? static_cast<unsigned>(imageLevels) : (m_Params.Mipmaps == 0 ? 1u : 0u);
    // Starting from an error sends a missing device down the same logged failure path as a refused
    // creation.
    SD8Result result = SD8ERR_INVALIDCALL;
    if (device != nullptr)
        result = device->CreateTexture(static_cast<unsigned>(m_Width), static_cast<unsigned>(m_Height), levels, 0,
                                       format, SD8POOL_MANAGED, &m_pTexture);
    if (result != SD8_OK)
    {
        GetLog()->Error("GVD3D8RenderTexture::Create() CreateTexure Failed. Error code: %s",
                        GVD3D8RenderSystem::ResultName(result));
        return false;
    }
    // Only the image's own levels are filled; the rest of a full chain stays empty.
    for (int level = 0; level < imageLevels; ++level)
    {
        SD8LockedRect locked;
        result = m_pTexture->LockRect(static_cast<unsigned>(level), &locked, nullptr, 0);
        if (result != SD8_OK)
        {
            GetLog()->Error("GVD3D8RenderTexture::Create() LockRect Failed. Error code: %s",
                            GVD3D8RenderSystem::ResultName(result));
            // The texture already created stays in m_pTexture until Release or the destructor lets
            // it go.
            return false;
        }
        // Must stay between the lock and the unlock, as pBits is valid only while the level is
        // locked.
        CopyTexels(*image->GetLevel(level), m_Format, locked);
        m_pTexture->UnlockRect(static_cast<unsigned>(level));
    }
    return true;
}

void GVD3D8RenderTexture::Bind()
{
    GVD3D8RenderSystem* rs = D3D8RenderSystem();
    SD8Device* device = rs != nullptr ? rs->GetDevice() : nullptr;
    // Code that unbinds stage 0 by other means must also clear the recorded pointer, or the next
    // Bind of this texture returns here.
    if (device == nullptr || rs->GetCurrentTexture() == this)
        return;
    rs->SetCurrentTexture(this);
    device->SetTexture(0, m_pTexture);
    // The magnification code also chooses the mip filter; with SD8TEXF_NONE only level 0 is
    // sampled. These states belong to the stage, not the texture, so they are sent at each change
    // of texture.
    switch (m_Params.MagFilter)
    {
    case GV_TEXTURE_FILTER_NEAREST:
        device->SetTextureStageState(0, SD8TSS_MAGFILTER, SD8TEXF_POINT);
        device->SetTextureStageState(0, SD8TSS_MIPFILTER, SD8TEXF_NONE);
        break;
    case GV_TEXTURE_FILTER_LINEAR:
        device->SetTextureStageState(0, SD8TSS_MAGFILTER, SD8TEXF_LINEAR);
        device->SetTextureStageState(0, SD8TSS_MIPFILTER, SD8TEXF_NONE);
        break;
    case GV_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST:
        device->SetTextureStageState(0, SD8TSS_MAGFILTER, SD8TEXF_LINEAR);
        device->SetTextureStageState(0, SD8TSS_MIPFILTER, SD8TEXF_POINT);
        break;
    case GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR:
        device->SetTextureStageState(0, SD8TSS_MAGFILTER, SD8TEXF_LINEAR);
        device->SetTextureStageState(0, SD8TSS_MIPFILTER, SD8TEXF_LINEAR);
        break;
    default: break;
    }
    switch (m_Params.MinFilter)
    {
    case GV_TEXTURE_FILTER_NEAREST:
    case GV_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST:
        device->SetTextureStageState(0, SD8TSS_MINFILTER, SD8TEXF_POINT);
        break;
    case GV_TEXTURE_FILTER_LINEAR:
    case GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR:
        device->SetTextureStageState(0, SD8TSS_MINFILTER, SD8TEXF_LINEAR);
        break;
    default: break;
    }
    auto address = [](int code) { return code == GV_TEXTURE_WRAP_REPEAT ? SD8TADDRESS_WRAP : SD8TADDRESS_CLAMP; };
    // The lambda turns every code but repeat into clamp, so this test keeps other codes from
    // reaching it; they leave the stage's addressing as it was.
    if (m_Params.WrapS == GV_TEXTURE_WRAP_REPEAT || m_Params.WrapS == GV_TEXTURE_WRAP_CLAMP)
        device->SetTextureStageState(0, SD8TSS_ADDRESSU, address(m_Params.WrapS));
    if (m_Params.WrapT == GV_TEXTURE_WRAP_REPEAT || m_Params.WrapT == GV_TEXTURE_WRAP_CLAMP)
        device->SetTextureStageState(0, SD8TSS_ADDRESSV, address(m_Params.WrapT));
}
