/*
 * Supplies the shared vocabulary of the software device: result codes, state names, option values
 * and plain records, with no functions. Callers fill records or receive them from the device,
 * while the texture and raster code read the enum values; SD8Texture, for one, answers with
 * SD8Result and describes its levels through SD8SurfaceDesc. Every record member has a default, so
 * a record declared without values is never indeterminate, though it is not necessarily usable as
 * it stands.
 */
#pragma once

#include <cstdint>

// Declared, not included: only a pointer to it is held below, so users of these types need no SDL
// header.
struct SDL_Window;

// Plain types of the software Direct3D 8 device: results, formats, the state
// names of the device and of its texture stage, and the records passed to and
// from it. The names keep Direct3D 8's concepts; the numbers are the device's
// own except where the render system's tables fix them (formats, vertex formats).

using SD8Color = uint32_t; // A << 24 | R << 16 | G << 8 | B

// Success is 0 and every failure negative, so a result used directly as a condition is true on
// failure.
enum SD8Result : int32_t
{
    SD8_OK = 0,
    SD8ERR_INVALIDCALL = -1,
    SD8ERR_OUTOFMEMORY = -2,
    SD8ERR_OUTOFVIDEOMEMORY = -3,
    SD8ERR_NOTAVAILABLE = -4,
    SD8ERR_INVALIDDATA = -5,
    SD8ERR_DEVICELOST = -6,
    SD8ERR_DEVICENOTRESET = -7,
};

// The version a caller must pass to SD8Direct3D::Create.
constexpr unsigned SD8_SDK_VERSION = 120;
constexpr unsigned SD8_ADAPTER_DEFAULT = 0;
constexpr unsigned SD8_ENUM_NO_WHQL_LEVEL = 2;
constexpr unsigned SD8_CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr unsigned SD8_PRESENT_RATE_DEFAULT = 0;
constexpr unsigned SD8_PRESENT_INTERVAL_DEFAULT = 0;
constexpr unsigned SD8_PRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

enum SD8DevType : int32_t
{
    SD8DEVTYPE_HAL = 1,
};

// Names list channels from the high bits down. SD8Texture allots four bytes a texel whatever the
// format, and forces alpha to 255 for X8R8G8B8 alone.
enum SD8Format : int32_t
{
    SD8FMT_UNKNOWN = 0,
    SD8FMT_R8G8B8 = 20,
    SD8FMT_A8R8G8B8 = 21,
    SD8FMT_X8R8G8B8 = 22,
    SD8FMT_R5G6B5 = 23,
    SD8FMT_X1R5G5B5 = 24,
    SD8FMT_A1R5G5B5 = 25,
    SD8FMT_A4R4G4B4 = 26,
    SD8FMT_R3G3B2 = 27,
    SD8FMT_A8 = 28,
    SD8FMT_A8R3G3B2 = 29,
    SD8FMT_X4R4G4B4 = 30,
    SD8FMT_D16_LOCKABLE = 70,
    SD8FMT_D32 = 71,
    SD8FMT_D15S1 = 73,
    SD8FMT_D24S8 = 75,
    SD8FMT_D24X8 = 77,
    SD8FMT_D24X4S4 = 79,
    SD8FMT_D16 = 80,
};

enum SD8Pool : int32_t
{
    SD8POOL_DEFAULT = 0,
    SD8POOL_MANAGED = 1,
};

enum SD8SwapEffect : int32_t
{
    SD8SWAPEFFECT_DISCARD = 1,
    SD8SWAPEFFECT_FLIP = 2,
    SD8SWAPEFFECT_COPY = 3,
};

enum SD8PrimitiveType : int32_t
{
    SD8PT_POINTLIST = 1,
    SD8PT_LINELIST = 2,
    SD8PT_LINESTRIP = 3,
    SD8PT_TRIANGLELIST = 4,
    SD8PT_TRIANGLESTRIP = 5,
    SD8PT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits: position, then diffuse colour, then one (u, v).
constexpr uint32_t SD8FVF_XYZ = 0x002;
constexpr uint32_t SD8FVF_DIFFUSE = 0x040;
// A vertex with all three parts has format 0x142 and takes 12 + 4 + 8 = 24 bytes.
constexpr uint32_t SD8FVF_TEX1 = 0x100;

constexpr uint32_t SD8CLEAR_TARGET = 1;
constexpr uint32_t SD8CLEAR_ZBUFFER = 2;
constexpr uint32_t SD8CLEAR_STENCIL = 4;

enum SD8TransformState : int32_t
{
    SD8TS_VIEW = 0,
    SD8TS_PROJECTION = 1,
    SD8TS_WORLD = 2,
    // Written by hand, unlike the counts of the two state enums below: a new transform must raise
    // it too.
    SD8TS_COUNT = 3,
};

enum SD8RenderStateType : int32_t
{
    SD8RS_ZENABLE,
    SD8RS_ZWRITEENABLE,
    SD8RS_ZFUNC,
    SD8RS_ALPHATESTENABLE,
    SD8RS_ALPHAREF,
    SD8RS_ALPHAFUNC,
    SD8RS_ALPHABLENDENABLE,
    SD8RS_SRCBLEND,
    SD8RS_DESTBLEND,
    SD8RS_CULLMODE,
    SD8RS_LIGHTING,
    SD8RS_CLIPPING,
    SD8RS_LASTPIXEL,
    SD8RS_EDGEANTIALIAS,
    SD8RS_SHADEMODE,
    // Stays last: numbering runs from 0 without gaps, so this equals the number of states, 15.
    SD8RS_COUNT,
};

// Less 1 each value is a mask of passing outcomes: 1 less, 2 equal, 4 greater. LESSEQUAL is 4, and
// 4 - 1 = 3 = less or equal.
enum SD8Cmp : uint32_t
{
    SD8CMP_NEVER = 1,
    SD8CMP_LESS = 2,
    SD8CMP_EQUAL = 3,
    SD8CMP_LESSEQUAL = 4,
    SD8CMP_GREATER = 5,
    SD8CMP_NOTEQUAL = 6,
    SD8CMP_GREATEREQUAL = 7,
    SD8CMP_ALWAYS = 8,
};

// Over a frame whose alpha stays 255, DESTALPHA acts as ONE and INVDESTALPHA as ZERO.
enum SD8Blend : uint32_t
{
    SD8BLEND_ZERO = 1,
    SD8BLEND_ONE = 2,
    SD8BLEND_SRCCOLOR = 3,
    SD8BLEND_INVSRCCOLOR = 4,
    SD8BLEND_SRCALPHA = 5,
    SD8BLEND_INVSRCALPHA = 6,
    SD8BLEND_DESTALPHA = 7,
    SD8BLEND_INVDESTALPHA = 8,
    SD8BLEND_DESTCOLOR = 9,
    SD8BLEND_INVDESTCOLOR = 10,
    SD8BLEND_SRCALPHASAT = 11,
};

// As in Direct3D, the value names the winding that is dropped, not the one kept.
enum SD8Cull : uint32_t
{
    SD8CULL_NONE = 1,
    SD8CULL_CW = 2,
    SD8CULL_CCW = 3,
};

enum SD8TextureStageStateType : int32_t
{
    SD8TSS_COLOROP,
    SD8TSS_COLORARG1,
    SD8TSS_COLORARG2,
    SD8TSS_ALPHAOP,
    SD8TSS_ALPHAARG1,
    SD8TSS_ALPHAARG2,
    SD8TSS_ADDRESSU,
    SD8TSS_ADDRESSV,
    SD8TSS_MAGFILTER,
    SD8TSS_MINFILTER,
    SD8TSS_MIPFILTER,
    SD8TSS_COUNT,
};

enum SD8TextureOp : uint32_t
{
    SD8TOP_DISABLE = 1,
    SD8TOP_SELECTARG1 = 2,
    SD8TOP_SELECTARG2 = 3,
    SD8TOP_MODULATE = 4,
};

enum SD8TextureArg : uint32_t
{
    SD8TA_DIFFUSE = 0,
    // In Direct3D, the current colour at stage 0 is the diffuse colour.
    SD8TA_CURRENT = 1,
    SD8TA_TEXTURE = 2,
};

enum SD8TextureAddress : uint32_t
{
    SD8TADDRESS_WRAP = 1,
    SD8TADDRESS_CLAMP = 3,
};

enum SD8TextureFilter : uint32_t
{
    SD8TEXF_NONE = 0,
    SD8TEXF_POINT = 1,
    SD8TEXF_LINEAR = 2,
    SD8TEXF_ANISOTROPIC = 3,
};

// Capability bits the render system asks about; this device has none of them.
constexpr uint32_t SD8PRASTERCAPS_ANISOTROPY = 0x00020000;
constexpr uint32_t SD8PTEXTURECAPS_CUBEMAP = 0x00000800;
constexpr uint32_t SD8TEXOPCAPS_DOTPRODUCT3 = 0x00800000;

struct SD8Caps
{
    SD8DevType DeviceType = SD8DEVTYPE_HAL;
    unsigned AdapterOrdinal = 0;
    // Zero masks already answer no to the three capability bits above.
    uint32_t RasterCaps = 0;
    uint32_t TextureCaps = 0;
    uint32_t TextureOpCaps = 0;
    unsigned MaxTextureWidth = 0;
    unsigned MaxTextureHeight = 0;
    unsigned MaxSimultaneousTextures = 0;
    unsigned MaxAnisotropy = 0;
};

struct SD8AdapterIdentifier
{
    char Driver[512] = {};
    char Description[512] = {};
    uint32_t DriverVersionHighPart = 0;
    uint32_t DriverVersionLowPart = 0;
    uint32_t VendorId = 0;
    uint32_t DeviceId = 0;
};

struct SD8DisplayMode
{
    unsigned Width = 0;
    unsigned Height = 0;
    unsigned RefreshRate = 0;
    SD8Format Format = SD8FMT_UNKNOWN;
};

struct SD8PresentParameters
{
    unsigned BackBufferWidth = 0;
    unsigned BackBufferHeight = 0;
    SD8Format BackBufferFormat = SD8FMT_UNKNOWN;
    unsigned BackBufferCount = 0;
    unsigned MultiSampleType = 0;
    SD8SwapEffect SwapEffect = SD8SWAPEFFECT_DISCARD;
    SDL_Window* hDeviceWindow = nullptr;
    int Windowed = 1;
    int EnableAutoDepthStencil = 0;
    SD8Format AutoDepthStencilFormat = SD8FMT_UNKNOWN;
    uint32_t Flags = 0;
    unsigned FullScreen_RefreshRateInHz = 0;
    unsigned FullScreen_PresentationInterval = 0;
};

struct SD8Viewport
{
    unsigned X = 0;
    unsigned Y = 0;
    unsigned Width = 0;
    unsigned Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 1.0f;
};

// Right and bottom are exclusive: 0, 0, 64, 64 covers a 64 x 64 level. LockRect refuses an empty
// rectangle, so a default one fails; null asks for the whole level.
struct SD8Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct SD8LockedRect
{
    // In bytes, and of the full level even when a part is locked: at width 64 it is 256, and a
    // lock at (3, 2) starts 2 * 256 + 3 * 4 = 524 bytes in.
    int Pitch = 0;
    // Points into memory the texture owns; the caller must not free it.
    void* pBits = nullptr;
};

struct SD8SurfaceDesc
{
    SD8Format Format = SD8FMT_UNKNOWN;
    SD8Pool Pool = SD8POOL_MANAGED;
    unsigned Width = 0;
    unsigned Height = 0;
};

// Row-major 4 x 4 matrix for row vectors (v' = v M), _41.._43 the translation.
struct SD8Matrix
{
    // Indexed [row][column], so _41 is m[3][0]. The default is all zeros, not the identity: the
    // diagonal must be set before use.
    float m[4][4] = {};
};
