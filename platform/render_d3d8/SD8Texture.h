#pragma once

#include "platform/render_d3d8/SD8Types.h"

#include <cstdlib>
#include <memory>
#include <vector>

class SD8Device;

// A texture of the software device: a chain of levels, each a surface of
// 32-bit texels in B, G, R, A memory order (A8R8G8B8 or X8R8G8B8). LockRect
// gives the caller the level's memory; UnlockRect converts it into the
// device's sampling copy (X8R8G8B8 texels become opaque there), so drawing
// never converts. On a little-endian host an A8R8G8B8 level's memory is
// already in the sampling layout and is sampled in place: no copy (so a draw
// made while the level is locked may see it half written). Managed: it survives a Reset of its device. A level takes
// memory only when it is first locked or sampled: a full chain asked for and
// never filled (the render system fills level 0 alone) costs nothing.
class SD8Texture
{
public:
    unsigned AddRef();
    unsigned Release();

    unsigned GetLevelCount() const { return static_cast<unsigned>(m_Levels.size()); }
    SD8Result GetLevelDesc(unsigned level, SD8SurfaceDesc* desc) const;
    // rect null: the whole level. Only one lock per level at a time.
    SD8Result LockRect(unsigned level, SD8LockedRect* locked, const SD8Rect* rect, uint32_t flags);
    SD8Result UnlockRect(unsigned level);

    // The sampling copy of a level for the rasteriser: texels 0xAARRGGBB; a
    // level never unlocked reads as never written. The caller's thread only
    // (the one that draws); the pointer stays valid while the texture lives.
    // Null only when no memory can be had for a level never written.
    const uint32_t* GetSamples(unsigned level);
    int GetWidth(unsigned level) const { return m_Levels[level].Width; }
    int GetHeight(unsigned level) const { return m_Levels[level].Height; }
    SD8Format GetFormat() const { return m_Format; }
    // Every texel of the level has alpha 255 (as of the last unlock).
    bool IsOpaque(unsigned level) const { return m_Levels[level].Opaque; }

private:
    friend class SD8Device;
    SD8Texture(SD8Device* device, unsigned width, unsigned height, unsigned levels, SD8Format format,
               SD8Pool pool);
    ~SD8Texture();

    struct FreeDeleter
    {
        void operator()(void* block) const { std::free(block); }
    };

    struct Level
    {
        int Width = 0;
        int Height = 0;
        bool Locked = false;
        bool Opaque = false;
        // Both made on first use, never moved afterwards.
        std::unique_ptr<uint8_t[], FreeDeleter> Memory;   // as the caller wrote it; zeroed when made
        std::unique_ptr<uint32_t[]> Samples;              // as the rasteriser reads it, when not Memory

        size_t Texels() const { return static_cast<size_t>(Width) * static_cast<size_t>(Height); }
    };

    // Whether a level's memory is its sampling copy as well.
    bool SamplesAreMemory() const;
    // The level's memory, zeroed, made when missing; false when it cannot be had.
    static bool MakeMemory(Level& l);

    SD8Device* m_Device; // null once the device is gone
    SD8Format m_Format;
    SD8Pool m_Pool;
    std::vector<Level> m_Levels;
    unsigned m_RefCount = 1;
};
