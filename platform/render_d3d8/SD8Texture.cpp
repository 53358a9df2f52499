#include "platform/render_d3d8/SD8Texture.h"

#include "platform/render_d3d8/SD8Device.h"

#include <algorithm>
#include <bit>
#include <cstring>

SD8Texture::SD8Texture(SD8Device* device, unsigned width, unsigned height, unsigned levels, SD8Format format,
                       SD8Pool pool)
    : m_Device(device), m_Format(format), m_Pool(pool)
{
    unsigned w = width, h = height;
    for (unsigned i = 0; i < levels; ++i)
    {
        Level level;
        level.Width = static_cast<int>(w);
        level.Height = static_cast<int>(h);
        level.Opaque = format == SD8FMT_X8R8G8B8;
        m_Levels.push_back(std::move(level));
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
}

SD8Texture::~SD8Texture()
{
    if (m_Device != nullptr)
        m_Device->ForgetTexture(this);
}

unsigned SD8Texture::AddRef() { return ++m_RefCount; }

unsigned SD8Texture::Release()
{
    const unsigned left = --m_RefCount;
    if (left == 0)
        delete this;
    return left;
}

SD8Result SD8Texture::GetLevelDesc(unsigned level, SD8SurfaceDesc* desc) const
{
    if (level >= m_Levels.size() || desc == nullptr)
        return SD8ERR_INVALIDCALL;
    desc->Format = m_Format;
    desc->Pool = m_Pool;
    desc->Width = static_cast<unsigned>(m_Levels[level].Width);
    desc->Height = static_cast<unsigned>(m_Levels[level].Height);
    return SD8_OK;
}

SD8Result SD8Texture::LockRect(unsigned level, SD8LockedRect* locked, const SD8Rect* rect, uint32_t /*flags*/)
{
    if (level >= m_Levels.size() || locked == nullptr || m_Levels[level].Locked)
        return SD8ERR_INVALIDCALL;
    Level& l = m_Levels[level];
    int x = 0, y = 0;
    if (rect != nullptr)
    {
        if (rect->left < 0 || rect->top < 0 || rect->right > l.Width || rect->bottom > l.Height ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return SD8ERR_INVALIDCALL;
        x = rect->left;
        y = rect->top;
    }
    if (!MakeMemory(l))
        return SD8ERR_OUTOFMEMORY;
    // Recorded draws may still read this texture: draw them first.
    if (m_Device != nullptr)
        m_Device->Flush();
    l.Locked = true;
    locked->Pitch = l.Width * 4;
    locked->pBits = l.Memory.get() + static_cast<size_t>(y) * locked->Pitch + static_cast<size_t>(x) * 4;
    return SD8_OK;
}

SD8Result SD8Texture::UnlockRect(unsigned level)
{
    if (level >= m_Levels.size() || !m_Levels[level].Locked)
        return SD8ERR_INVALIDCALL;
    // Draws handed to the workers while the level was locked may be reading
    // the texels about to change.
    if (m_Device != nullptr)
        m_Device->Flush();
    Level& l = m_Levels[level];
    l.Locked = false;
    const size_t count = l.Texels();
    const uint8_t* p = l.Memory.get();
    uint32_t alphaAnd = 0xFF000000u;
    if (SamplesAreMemory())
    {
        for (size_t i = 0; i < count; ++i, p += 4)
        {
            uint32_t texel;
            std::memcpy(&texel, p, sizeof texel);
            alphaAnd &= texel;
        }
        l.Opaque = alphaAnd == 0xFF000000u;
        return SD8_OK;
    }
    // Every texel is written below, so the block need not be cleared first.
    if (!l.Samples)
        l.Samples = std::make_unique_for_overwrite<uint32_t[]>(count);
    const uint32_t forceAlpha = m_Format == SD8FMT_X8R8G8B8 ? 0xFF000000u : 0u;
    uint32_t* samples = l.Samples.get();
    if constexpr (std::endian::native == std::endian::little)
    {
        // B, G, R, A in memory already reads as 0xAARRGGBB: a plain copy.
        for (size_t i = 0; i < count; ++i, p += 4)
        {
            uint32_t texel;
            std::memcpy(&texel, p, sizeof texel);
            texel |= forceAlpha;
            samples[i] = texel;
            alphaAnd &= texel;
        }
    }
    else
        for (size_t i = 0; i < count; ++i, p += 4)
        {
            samples[i] = (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24) |
                         forceAlpha;
            alphaAnd &= samples[i];
        }
    l.Opaque = alphaAnd == 0xFF000000u;
    return SD8_OK;
}

bool SD8Texture::SamplesAreMemory() const
{
    return m_Format == SD8FMT_A8R8G8B8 && std::endian::native == std::endian::little;
}

bool SD8Texture::MakeMemory(Level& l)
{
    // calloc: fresh pages come zeroed without a pass over them.
    if (!l.Memory)
        l.Memory.reset(static_cast<uint8_t*>(std::calloc(l.Texels(), 4)));
    return l.Memory != nullptr;
}

const uint32_t* SD8Texture::GetSamples(unsigned level)
{
    Level& l = m_Levels[level];
    // calloc's block is aligned for words and has no declared type: written
    // as bytes, it may be read as words.
    if (SamplesAreMemory())
        return MakeMemory(l) ? reinterpret_cast<const uint32_t*>(l.Memory.get()) : nullptr;
    if (!l.Samples)
    {
        // Never unlocked: the texels of a level never written.
        l.Samples = std::make_unique_for_overwrite<uint32_t[]>(l.Texels());
        std::fill_n(l.Samples.get(), l.Texels(), m_Format == SD8FMT_X8R8G8B8 ? 0xFF000000u : 0u);
    }
    return l.Samples.get();
}
