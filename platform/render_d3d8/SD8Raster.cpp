/*
 * Turns prepared drawing commands into pixels of a 32-bit frame, one band of rows at a time.
 * SD8ChooseSpan maps a pixel state to a span function and to the set of interpolated values that
 * function reads; SD8RasterizeBand then runs the commands in order, and a triangle calls its
 * command's span once for each row it covers. Lines and points skip the spans and shade pixel by
 * pixel through SD8ShadePixelReference, the general form of the same arithmetic. States without a
 * specialised span fall back to that form too. SD8CopyBand copies a band's finished rows out,
 * split the same way as the drawing.
 */
#include "platform/render_d3d8/SD8Raster.h"

#include "platform/render_d3d8/SD8Types.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{
// ORed into each pixel written here, which keeps the frame's alpha at 255. The transparency
// blend's shortcuts depend on that.
constexpr uint32_t kOpaque = 0xFF000000u;


// Whole part of a 16.16 value, clamped to a byte: 0x00FF8000 (255.5) gives 255 and -1 gives 0.
// Without the clamp a value stepped slightly past its range would spill into the neighbouring
// channels in Pack.
inline uint32_t Channel(int32_t fixed)
{
    const int32_t c = fixed >> 16;
    return static_cast<uint32_t>(c < 0 ? 0 : (c > 255 ? 255 : c));
}

// Does not mask its arguments, so each must already be within 0..255.
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Multiplies channel by channel with 255 standing for one, so white leaves the other colour
// unchanged: 255 * 128 / 255 is 128.
inline uint32_t Modulate(uint32_t x, uint32_t y)
{
    const uint32_t a = SD8Div255((x >> 24) * (y >> 24));
    const uint32_t r = SD8Div255(((x >> 16) & 0xFF) * ((y >> 16) & 0xFF));
    const uint32_t g = SD8Div255(((x >> 8) & 0xFF) * ((y >> 8) & 0xFF));
    const uint32_t b = SD8Div255((x & 0xFF) * (y & 0xFF));
    return Pack(a, r, g, b);
}

// The alpha test as a lookup in a 256-bit table, one bit for each alpha, held in 64-bit words.
// Alpha 200 reads bit 8 of word 3 (200 = 3 * 64 + 8). The compare function and reference value
// need not be known here.
inline bool AlphaPasses(const SD8PixelState& s, uint32_t alpha)
{
    return ((s.AlphaPass[alpha >> 6] >> (alpha & 63)) & 1u) != 0;
}

inline int WrapOrClamp(int i, int size, int clamp)
{
    if (clamp)
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    // Wrapping by mask needs a power-of-two size. It also handles negative indices: with size 8,
    // -1 becomes 7 and 9 becomes 1.
    return i & (size - 1);
}

// Lerp of two texels with an 8-bit weight, two channels at a time; each 16-bit
// lane holds at most 255 * 256, so no lane carries into the next.
inline uint32_t Lerp(uint32_t c0, uint32_t c1, uint32_t w)
{
    // w runs from 0 to 255, so weight 0 returns c0 exactly while c1 is never quite reached: from 0
    // to 255 at weight 128 the result is 255 * 128 >> 8 = 127.
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((c0 & 0x00FF00FFu) * iw + (c1 & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    // Alpha and green are moved down before the multiply to leave room for it; the high byte of
    // each product then already lies in its final place, so a mask replaces the shift.
    const uint32_t ag = ((((c0 >> 8) & 0x00FF00FFu) * iw + ((c1 >> 8) & 0x00FF00FFu) * w)) & 0xFF00FF00u;
    return rb | ag;
}

// u and v are 16.16 texel coordinates. The arithmetic shift rounds down, also below zero, and rows
// lie 1 << shift texels apart.
inline uint32_t SamplePoint(const uint32_t* texels, int w, int h, int shift, int clampU, int clampV, int32_t u,
                            int32_t v)
{
    const int x = WrapOrClamp(u >> 16, w, clampU);
    const int y = WrapOrClamp(v >> 16, h, clampV);
    return texels[(y << shift) + x];
}

// Blends the texel at the whole part of (u, v) with its right, lower and diagonal neighbours. No
// half-texel offset is applied, so u = 3.0 gives column 3 alone; a caller that wants texel centres
// must have shifted the coordinates already.
inline uint32_t SampleBilinear(const uint32_t* texels, int w, int h, int shift, int clampU, int clampV, int32_t u,
                               int32_t v)
{
    const int x0 = WrapOrClamp(u >> 16, w, clampU);
    // The neighbour is wrapped or clamped by itself: at the last column it is column 0 when
    // wrapping and the same column again when clamping.
    const int x1 = WrapOrClamp((u >> 16) + 1, w, clampU);
    const int y0 = WrapOrClamp(v >> 16, h, clampV) << shift;
    const int y1 = WrapOrClamp((v >> 16) + 1, h, clampV) << shift;
    // The top 8 bits of the fraction are the weight: u = 0x00034000 (3.25) gives 64, a quarter of
    // column 4 and three quarters of column 3.
    const uint32_t fu = (static_cast<uint32_t>(u) >> 8) & 0xFF;
    const uint32_t fv = (static_cast<uint32_t>(v) >> 8) & 0xFF;
    const uint32_t top = Lerp(texels[y0 + x0], texels[y0 + x1], fu);
    const uint32_t bottom = Lerp(texels[y1 + x0], texels[y1 + x1], fu);
    return Lerp(top, bottom, fv);
}

// The blend factor for one channel, 0..255 with 255 as one. `channel` is the bit offset of that
// channel in the pixel.
inline uint32_t Factor(uint32_t factor, uint32_t channel, uint32_t src, uint32_t dst, bool alphaChannel)
{
    const uint32_t sc = channel == 24 ? (src >> 24) : ((src >> channel) & 0xFF);
    const uint32_t dc = channel == 24 ? (dst >> 24) : ((dst >> channel) & 0xFF);
    const uint32_t sa = src >> 24;
    const uint32_t da = dst >> 24;
    switch (factor)
    {
    case SD8BLEND_ZERO: return 0;
    case SD8BLEND_SRCCOLOR: return sc;
    case SD8BLEND_INVSRCCOLOR: return 255 - sc;
    case SD8BLEND_SRCALPHA: return sa;
    case SD8BLEND_INVSRCALPHA: return 255 - sa;
    case SD8BLEND_DESTALPHA: return da;
    case SD8BLEND_INVDESTALPHA: return 255 - da;
    case SD8BLEND_DESTCOLOR: return dc;
    case SD8BLEND_INVDESTCOLOR: return 255 - dc;
    // With the frame's alpha at 255, 255 - da is 0, so this factor removes the colour it
    // multiplies.
    case SD8BLEND_SRCALPHASAT: return alphaChannel ? 255 : std::min(sa, 255 - da);
    // SD8BLEND_ONE has no case of its own and arrives here, as does a factor not listed.
    default: return 255;
    }
}

inline uint32_t BlendGeneric(uint32_t src, uint32_t dst, uint32_t srcFactor, uint32_t dstFactor)
{
    uint32_t out = 0;
    for (uint32_t channel : {0u, 8u, 16u, 24u})
    {
        const uint32_t s = (src >> channel) & 0xFF;
        const uint32_t d = (dst >> channel) & 0xFF;
        const bool alpha = channel == 24;
        // Both products are added before the one division, so the result is rounded once. The sum
        // can reach 2 * 255 * 255 = 130050, which needs more than 16 bits and the clamp below.
        const uint32_t sum =
            s * Factor(srcFactor, channel, src, dst, alpha) + d * Factor(dstFactor, channel, src, dst, alpha);
        out |= std::min<uint32_t>(255, SD8Div255(sum)) << channel;
    }
    return out;
}

// Glow: src * a + dst, saturated.
inline uint32_t BlendAdd(uint32_t src, uint32_t dst)
{
    const uint32_t a = src >> 24;
    // dst is scaled by 255 to share the division with src * a, which matches BlendGeneric with the
    // factors SRCALPHA and ONE. Source 200 at alpha 128 over 100 gives (25600 + 25500) / 255 =
    // 200. The alpha byte stays 0 for the caller to fill.
    const uint32_t r = std::min<uint32_t>(255, SD8Div255(((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * 255));
    const uint32_t g = std::min<uint32_t>(255, SD8Div255(((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * 255));
    const uint32_t b = std::min<uint32_t>(255, SD8Div255((src & 0xFF) * a + (dst & 0xFF) * 255));
    return r << 16 | g << 8 | b;
}

// SSE2 forms of the sampling and blending arithmetic above, one pixel in four
// 16-bit lanes, for the fast spans. They compute exactly what the scalar forms
// compute (the tests hold the fast spans to the reference span).
#define SD8_INLINE inline __attribute__((always_inline))

// Zero-extends the four bytes: blue lands in lane 0, green in 1, red in 2 and alpha in 3, and the
// upper four lanes are 0.
SD8_INLINE __m128i Unpack(uint32_t c) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_setzero_si128()); }

// Packing saturates to 0..255, reading the lanes as signed, so they must stay below 32768.
SD8_INLINE uint32_t Repack(__m128i v) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }

// (x + 128 + ((x + 128) >> 8)) >> 8 in every lane; x <= 255 * 255.
SD8_INLINE __m128i Div255x(__m128i x)
{
    // For the largest input, 65025, the sums are 65153 and then 65153 + 254 = 65407, so neither
    // overflows a 16-bit lane. A larger input could wrap.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Takes one clamp flag for both axes, which is why SD8ChooseSpan sends states with differing flags
// to the reference span.
SD8_INLINE uint32_t SampleBilinearSse(const uint32_t* texels, int w, int h, int shift, int clamp, int32_t u, int32_t v)
{
    const int x0 = WrapOrClamp(u >> 16, w, clamp);
    const int x1 = WrapOrClamp((u >> 16) + 1, w, clamp);
    const int y0 = WrapOrClamp(v >> 16, h, clamp) << shift;
    const int y1 = WrapOrClamp((v >> 16) + 1, h, clamp) << shift;
    const int fu = (u >> 8) & 0xFF, fv = (v >> 8) & 0xFF;
    const __m128i zero = _mm_setzero_si128();
    // Left texel in the low four lanes, right texel in the high four.
    const __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(texels[y0 + x0])), _mm_cvtsi32_si128(static_cast<int>(texels[y0 + x1]))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(texels[y1 + x0])), _mm_cvtsi32_si128(static_cast<int>(texels[y1 + x1]))), zero);
    // _mm_set_epi16 lists the highest lane first, so the right texel's weight comes first and the
    // left texel's, 256 - fu, last.
    const __m128i wu = _mm_set_epi16(short(fu), short(fu), short(fu), short(fu), short(256 - fu), short(256 - fu),
                                     short(256 - fu), short(256 - fu));
    __m128i t = _mm_mullo_epi16(top, wu);
    __m128i b = _mm_mullo_epi16(bottom, wu);
    // Shifting by 8 bytes brings the right texel's products down onto the left's. Their sum is at
    // most 255 * 256 = 65280, which fits the lane when read as unsigned, hence the logical shift.
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_si128(t, 8)), 8);
    b = _mm_srli_epi16(_mm_add_epi16(b, _mm_srli_si128(b, 8)), 8);
    const __m128i r = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(short(256 - fv))), _mm_mullo_epi16(b, _mm_set1_epi16(short(fv))));
    return Repack(_mm_srli_epi16(r, 8));
}

// y comes already unpacked, so a span of one colour unpacks it only once.
SD8_INLINE uint32_t ModulateSse(uint32_t x, __m128i y) { return Repack(Div255x(_mm_mullo_epi16(Unpack(x), y))); }

// The two weights add up to 255, so the sum stays within Div255x's limit of 65025 and needs no
// clamp. Source 200 at alpha 128 over 100 gives (25600 + 12700) / 255 = 150.
SD8_INLINE uint32_t BlendAlphaSse(uint32_t src, uint32_t dst)
{
    const short a = static_cast<short>(src >> 24);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(Unpack(src), _mm_set1_epi16(a)),
                                      _mm_mullo_epi16(Unpack(dst), _mm_set1_epi16(short(255 - a))));
    return Repack(Div255x(sum));
}

// Template arguments of the fast spans, chosen at run time by SD8ChooseSpan.
enum TexMode
{
    TEX_NONE,
    TEX_POINT,
    TEX_BILINEAR
};
// SD8ChooseSpan receives these values as a plain int, so its callers must use the same numbers.
// White lets a textured span skip the multiplication, since a factor of 255 changes nothing.
enum ShadeMode
{
    SHADE_WHITE,
    SHADE_FLAT,
    SHADE_GOURAUD
};
// The values index kBlends, whose entries must stay in this order.
enum BlendMode
{
    BLEND_NONE,
    BLEND_ALPHA,
    BLEND_ADD,
    BLEND_GENERIC
};

// Two neighbouring pixels of a span in which v does not change, bilinear:
// SampleBilinearSse's arithmetic with the two rows and the vertical weight
// fixed for the span, the pixels side by side in the lanes.
SD8_INLINE void SampleRowsPairSse(const uint32_t* top, const uint32_t* bottom, int w, int clamp, int32_t ua,
                                  int32_t ub, __m128i weightTop, __m128i weightBottom, uint32_t* out)
{
    const int a0 = WrapOrClamp(ua >> 16, w, clamp), a1 = WrapOrClamp((ua >> 16) + 1, w, clamp);
    const int b0 = WrapOrClamp(ub >> 16, w, clamp), b1 = WrapOrClamp((ub >> 16) + 1, w, clamp);
    const __m128i zero = _mm_setzero_si128();
    // Texel i of the row goes to the low lanes for the first pixel, texel j to the high lanes for
    // the second.
    auto pair = [&](const uint32_t* row, int i, int j) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row[i])),
                                                    _mm_cvtsi32_si128(static_cast<int>(row[j]))),
                                 zero);
    };
    // Here the two halves of a register are two pixels, not a left and a right texel, so the first
    // pixel's weight fills the low four lanes and the second's the high four.
    const __m128i right = _mm_unpacklo_epi64(_mm_set1_epi16(short((ua >> 8) & 0xFF)), _mm_set1_epi16(short((ub >> 8) & 0xFF)));
    const __m128i left = _mm_sub_epi16(_mm_set1_epi16(256), right);
    const __m128i t = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pair(top, a0, b0), left), _mm_mullo_epi16(pair(top, a1, b1), right)), 8);
    const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pair(bottom, a0, b0), left), _mm_mullo_epi16(pair(bottom, a1, b1), right)), 8);
    const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, weightTop), _mm_mullo_epi16(b, weightBottom)), 8);
    // Stores 8 bytes in one go, so out needs room for two pixels even when the caller wants one.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(r, r));
}

// The same where every horizontal weight is 0: the vertical step alone, on
// the left texels (which the horizontal step would give back unchanged).
SD8_INLINE void SampleColumnsPairSse(const uint32_t* top, const uint32_t* bottom, int a, int b, __m128i weightTop,
                                     __m128i weightBottom, uint32_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(top[a])), _mm_cvtsi32_si128(static_cast<int>(top[b]))), zero);
    const __m128i d = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(bottom[a])), _mm_cvtsi32_si128(static_cast<int>(bottom[b]))), zero);
    // weightTop and weightBottom add up to 256, which keeps the sum within an unsigned 16-bit
    // lane.
    const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, weightTop), _mm_mullo_epi16(d, weightBottom)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(r, r));
}

// Two pixels side by side in eight 16-bit lanes, and back.
SD8_INLINE __m128i UnpackPair(const uint32_t* p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

// The first pixel is in the low 32 bits, the second in the high 32. The 64-bit move exists only on
// 64-bit x86 targets.
SD8_INLINE uint64_t RepackPair(__m128i v)
{
    return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(v, v)));
}

// BlendAlphaSse on two pixels. For a source alpha of 255 it gives the source
// and for 0 the destination (the frame's alpha is always 255), so the fast
// span's shortcuts for those alphas are the same pixels.
SD8_INLINE __m128i BlendAlphaPairSse(__m128i src, __m128i dst)
{
    // Copies lane 3 of each half, the pixel's alpha, over that half's four lanes, so each pixel is
    // weighted by its own alpha.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return Div255x(_mm_add_epi16(_mm_mullo_epi16(src, alpha), _mm_mullo_epi16(dst, inverse)));
}

// The pixels of a span for one combination of state, everything decided at
// compile time but the texture, the colour and the alpha-test table. The
// texels come first, a block at a time: fetch(first, n, out) writes those of
// pixels first to first + n - 1. The usual states (one colour, replace or
// transparency blending) then go two pixels at a time.
template <int Tex, int Shade, int ATest, int Blend, typename Fetch>
SD8_INLINE void SpanLoop(const SD8PixelState& s, uint32_t* dst, int count, const SD8SpanValues& values, Fetch fetch)
{
    // Even, so full blocks split into pairs and only the last block can leave a single pixel over.
    constexpr int kBlock = 32;
    // Gouraud is left out because its colour changes with each pixel, the other blends because
    // they have no two-pixel form.
    constexpr bool kPairs = Shade != SHADE_GOURAUD && (Blend == BLEND_NONE || Blend == BLEND_ALPHA);
    uint32_t texels[kBlock];
    const uint32_t flat = s.Color;
    const __m128i flatLanes = Unpack(flat);
    const __m128i flatPair = _mm_unpacklo_epi64(flatLanes, flatLanes);
    const uint32_t srcFactor = s.SrcBlend, dstFactor = s.DestBlend;
    // Only the Gouraud branch reads these. For other shades SD8ChooseSpan does not ask for colour,
    // and the triangle code leaves the starts at 0.
    int32_t r = values.Start[SD8_ATTR_R], g = values.Start[SD8_ATTR_G];
    int32_t b = values.Start[SD8_ATTR_B], a = values.Start[SD8_ATTR_A];
    const int32_t dr = values.Step[SD8_ATTR_R], dg = values.Step[SD8_ATTR_G];
    const int32_t db = values.Step[SD8_ATTR_B], da = values.Step[SD8_ATTR_A];

    for (int first = 0; first < count; first += kBlock)
    {
        const int n = std::min(kBlock, count - first);
        if constexpr (Tex != TEX_NONE)
            fetch(first, n, texels);
        uint32_t* const out = dst + first;
        // Shared by both loops: the pair loop leaves it at the odd last pixel or at n, and without
        // pairs the second loop starts from 0.
        int i = 0;
        if constexpr (kPairs)
        {
            for (; i + 1 < n; i += 2)
            {
                // Without a texture the flat colour is the source; with one it is replaced by the
                // texels and, for flat shading, used as their multiplier.
                __m128i src = flatPair;
                if constexpr (Tex != TEX_NONE)
                {
                    src = UnpackPair(texels + i);
                    if constexpr (Shade == SHADE_FLAT)
                        src = Div255x(_mm_mullo_epi16(src, flatPair));
                }
                bool pass0 = true, pass1 = true;
                if constexpr (ATest)
                {
                    // The test uses the alpha after modulation and before blending. The pixels'
                    // alphas are bytes 3 and 7 of the packed pair.
                    const uint64_t packed = RepackPair(src);
                    pass0 = AlphaPasses(s, static_cast<uint32_t>(packed >> 24) & 0xFF);
                    pass1 = AlphaPasses(s, static_cast<uint32_t>(packed >> 56));
                    if (!pass0 && !pass1)
                        continue;
                }
                if constexpr (Blend == BLEND_ALPHA)
                    src = BlendAlphaPairSse(src, UnpackPair(out + i));
                const uint64_t result = RepackPair(src);
                // The pixels are written separately because one of them may have failed the test;
                // its blended value is dropped and the frame keeps the old pixel.
                if (pass0)
                    out[i] = static_cast<uint32_t>(result) | kOpaque;
                if (pass1)
                    out[i + 1] = static_cast<uint32_t>(result >> 32) | kOpaque;
            }
        }
        for (; i < n; ++i)
        {
            uint32_t diffuse = flat;
            if constexpr (Shade == SHADE_GOURAUD)
            {
                diffuse = Pack(Channel(a), Channel(r), Channel(g), Channel(b));
                // Stepped before the alpha test, whose `continue` would otherwise leave the colour
                // behind for the pixels after a rejected one.
                r += dr;
                g += dg;
                b += db;
                a += da;
            }
            uint32_t src = diffuse;
            if constexpr (Tex != TEX_NONE)
            {
                if constexpr (Shade == SHADE_WHITE)
                    src = texels[i];
                else if constexpr (Shade == SHADE_FLAT)
                    src = ModulateSse(texels[i], flatLanes);
                else
                    src = ModulateSse(texels[i], Unpack(diffuse));
            }
            if constexpr (ATest)
            {
                if (!AlphaPasses(s, src >> 24))
                    continue;
            }
            if constexpr (Blend == BLEND_NONE)
                out[i] = src | kOpaque;
            else if constexpr (Blend == BLEND_ALPHA)
            {
                const uint32_t alpha = src >> 24;
                // Opaque pixels avoid reading the frame and fully transparent ones avoid writing
                // it.
                if (alpha == 255)
                    out[i] = src | kOpaque;
                else if (alpha != 0)
                    out[i] = BlendAlphaSse(src, out[i]) | kOpaque;
            }
            else if constexpr (Blend == BLEND_ADD)
            {
                // At alpha 0 the sum is dst * 255 / 255, the pixel already there. The generic
                // blend below has no such shortcut, since its factors can change the frame even at
                // alpha 0.
                if ((src >> 24) != 0)
                    out[i] = BlendAdd(src, out[i]) | kOpaque;
            }
            else
                out[i] = BlendGeneric(src, out[i], srcFactor, dstFactor) | kOpaque;
        }
    }
}

// The fast span: picks the texel fetch for the span, then its loop. The
// program's rectangles are axis-aligned, so along most spans v does not change
// and the texture rows and their weight are worked out once for the span.
// Texture coordinates advance in 32-bit steps as a running sum would
// (u0 + i du, wrapping as the sum wraps).
template <int Tex, int Clamp, int Shade, int ATest, int Blend>
void SpanFast(const SD8PixelState& s, uint32_t* dst, int count, const SD8SpanValues& values)
{
    const uint32_t* const texels = s.Texels;
    const int tw = s.TexWidth, th = s.TexHeight, shift = s.TexShift;
    const int32_t u0 = values.Start[SD8_ATTR_U], v0 = values.Start[SD8_ATTR_V];
    const int32_t du = values.Step[SD8_ATTR_U], dv = values.Step[SD8_ATTR_V];
    // The coordinate of pixel i, found directly so that a block can start at any pixel. The
    // unsigned arithmetic makes the wrap well defined, where signed overflow would not be.
    auto at = [](int32_t start, int32_t step, int i) {
        return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(step) * static_cast<uint32_t>(i));
    };
    if constexpr (Tex == TEX_POINT)
    {
        if (dv == 0)
        {
            // One row serves the whole span, leaving only the column to work out for each pixel.
            const uint32_t* row = texels + (WrapOrClamp(v0 >> 16, th, Clamp) << shift);
            return SpanLoop<Tex, Shade, ATest, Blend>(s, dst, count, values, [=](int first, int n, uint32_t* out) {
                for (int i = 0; i < n; ++i)
                    out[i] = row[WrapOrClamp(at(u0, du, first + i) >> 16, tw, Clamp)];
            });
        }
        // v changes along the span, so row and column are both found anew for each pixel.
        return SpanLoop<Tex, Shade, ATest, Blend>(s, dst, count, values, [=](int first, int n, uint32_t* out) {
            for (int i = 0; i < n; ++i)
                out[i] = SamplePoint(texels, tw, th, shift, Clamp, Clamp, at(u0, du, first + i), at(v0, dv, first + i));
        });
    }
    else if constexpr (Tex == TEX_BILINEAR)
    {
        if (dv == 0)
        {
            const uint32_t* top = texels + (WrapOrClamp(v0 >> 16, th, Clamp) << shift);
            // The lower row is wrapped or clamped by itself, so on the last row of a clamped
            // texture it equals the top row.
            const uint32_t* bottom = texels + (WrapOrClamp((v0 >> 16) + 1, th, Clamp) << shift);
            const int fv = (v0 >> 8) & 0xFF;
            const __m128i weightTop = _mm_set1_epi16(short(256 - fv)), weightBottom = _mm_set1_epi16(short(fv));
            // u moving in whole texels from a texel's left edge: every
            // horizontal weight is 0 (a picture as wide as its rectangle).
            if ((du & 0xFFFF) == 0 && ((u0 >> 8) & 0xFF) == 0)
                return SpanLoop<Tex, Shade, ATest, Blend>(s, dst, count, values, [=](int first, int n, uint32_t* out) {
                    // Takes the pair when a single pixel is left, as the sampler stores two and
                    // out holds only n. With n = 5 the pairs at 0 and 2 go straight to out, the
                    // pair at 4 goes here, and only its first pixel is copied on.
                    uint32_t spare[2];
                    for (int i = 0; i < n; i += 2)
                    {
                        const int a = WrapOrClamp(at(u0, du, first + i) >> 16, tw, Clamp);
                        const int b = WrapOrClamp(at(u0, du, first + i + 1) >> 16, tw, Clamp);
                        SampleColumnsPairSse(top, bottom, a, b, weightTop, weightBottom, i + 1 < n ? out + i : spare);
                        if (i + 1 == n)
                            out[i] = spare[0];
                    }
                });
            return SpanLoop<Tex, Shade, ATest, Blend>(s, dst, count, values, [=](int first, int n, uint32_t* out) {
                // Used for an odd last pixel, as above. The unwanted second column is still read,
                // but wrapping or clamping keeps it inside the row.
                uint32_t spare[2];
                for (int i = 0; i < n; i += 2)
                {
                    SampleRowsPairSse(top, bottom, tw, Clamp, at(u0, du, first + i), at(u0, du, first + i + 1),
                                      weightTop, weightBottom, i + 1 < n ? out + i : spare);
                    if (i + 1 == n)
                        out[i] = spare[0];
                }
            });
        }
        return SpanLoop<Tex, Shade, ATest, Blend>(s, dst, count, values, [=](int first, int n, uint32_t* out) {
            for (int i = 0; i < n; ++i)
                out[i] = SampleBilinearSse(texels, tw, th, shift, Clamp, at(u0, du, first + i), at(v0, dv, first + i));
        });
    }
    else
        return SpanLoop<Tex, Shade, ATest, Blend>(s, dst, count, values, [](int, int, uint32_t*) {});
}

// Shades one pixel at a time through SD8ShadePixelReference, stepping all attributes as running
// sums whether or not the pixel is written. It reads each start value, so SD8ChooseSpan reports
// the full attribute set along with it.
void SpanReference(const SD8PixelState& s, uint32_t* dst, int count, const SD8SpanValues& values)
{
    int32_t at[SD8_ATTR_COUNT];
    for (int k = 0; k < SD8_ATTR_COUNT; ++k)
        at[k] = values.Start[k];
    for (int i = 0; i < count; ++i)
    {
        const uint32_t diffuse = Pack(Channel(at[SD8_ATTR_A]), Channel(at[SD8_ATTR_R]), Channel(at[SD8_ATTR_G]),
                                      Channel(at[SD8_ATTR_B]));
        SD8ShadePixelReference(s, dst + i, at[SD8_ATTR_U], at[SD8_ATTR_V], diffuse);
        for (int k = 0; k < SD8_ATTR_COUNT; ++k)
            at[k] += values.Step[k];
    }
}

// The table of fast spans, indexed [tex][clamp][shade][atest][blend].
template <int Tex, int Clamp, int Shade, int ATest>
constexpr SD8SpanFn kBlends[4] = {SpanFast<Tex, Clamp, Shade, ATest, BLEND_NONE>,
                                  SpanFast<Tex, Clamp, Shade, ATest, BLEND_ALPHA>,
                                  SpanFast<Tex, Clamp, Shade, ATest, BLEND_ADD>,
                                  SpanFast<Tex, Clamp, Shade, ATest, BLEND_GENERIC>};

// Turns the run-time flag into a template argument. blend is used as an index without a check and
// must be a BlendMode value.
template <int Tex, int Clamp, int Shade>
SD8SpanFn PickAlphaTest(int atest, int blend)
{
    return atest ? kBlends<Tex, Clamp, Shade, 1>[blend] : kBlends<Tex, Clamp, Shade, 0>[blend];
}

// Values other than white and flat get the Gouraud loop, which needs colour starts and steps;
// SD8ChooseSpan requests those only for SHADE_GOURAUD itself.
template <int Tex, int Clamp>
SD8SpanFn PickShade(int shade, int atest, int blend)
{
    switch (shade)
    {
    case SHADE_WHITE: return PickAlphaTest<Tex, Clamp, SHADE_WHITE>(atest, blend);
    case SHADE_FLAT: return PickAlphaTest<Tex, Clamp, SHADE_FLAT>(atest, blend);
    default: return PickAlphaTest<Tex, Clamp, SHADE_GOURAUD>(atest, blend);
    }
}

// With a single texture stage there is no earlier result for CURRENT to name, so it means the
// diffuse colour, as SD8ShadePixelReference also reads it.
bool IsDiffuseArg(uint32_t arg) { return arg == SD8TA_DIFFUSE || arg == SD8TA_CURRENT; }

// True for either order of the arguments, as the product is the same.
bool ModulatesTextureByDiffuse(uint32_t op, uint32_t arg1, uint32_t arg2)
{
    return op == SD8TOP_MODULATE &&
           ((arg1 == SD8TA_TEXTURE && IsDiffuseArg(arg2)) || (arg2 == SD8TA_TEXTURE && IsDiffuseArg(arg1)));
}

// Rows from to to - 1 of a triangle. A pixel (i, row) is inside an edge when
// dX (Y - Y0) - dY (X - X0) - bias >= 0 with X = 256 i, Y = 256 row: each
// sloped edge bounds the row at floor(k / (256 |dY|)), k = dX (Y - Y0) + dY X0
// - bias, which grows by 256 dX a row. The quotient is carried from row to row
// with its remainder (exactly what dividing again would give), as the
// divisions were most of a short row's cost.
void RasterizeTriangleRows(const SD8FrameTarget& target, const SD8Command& c, int from, int to)
{
    // For a sloped edge, Quotient is floor(k / Divisor) at the current row and Remainder is kept
    // in 0..Divisor - 1; the Step pair is the same split of the change in k from one row to the
    // next.
    struct Walk
    {
        int64_t Quotient, Remainder, Divisor, StepQuotient, StepRemainder;
    } walks[3];
    for (int n = 0; n < 3; ++n)
    {
        const SD8Edge& e = c.Edges[n];
        // k is the edge function at column 0 of row `from`, in 1/256 pixel units. The row is
        // widened before it is multiplied, so the product is formed in 64 bits.
        const int64_t k = e.DX * (static_cast<int64_t>(from) * 256 - e.Y0) + e.DY * e.X0 - e.Bias;
        const int64_t step = e.DX * 256;
        Walk& w = walks[n];
        if (e.DY == 0)
        {
            // Only the sign of k matters; it is carried whole.
            w = Walk{k, 0, INT64_MAX, step, 0};
            // With a remainder of 0 and INT64_MAX as divisor the carry below never happens, so
            // Quotient simply follows k.
            continue;
        }
        w.Divisor = (e.DY > 0 ? e.DY : -e.DY) * 256;
        // Rounds down, not toward zero, so the remainders are not negative. With dY = 3 the
        // divisor is 768: k = 1000 gives quotient 1 and remainder 232, and a step of -256 gives -1
        // and 512.
        w.Quotient = SD8FloorDiv(k, w.Divisor);
        w.Remainder = k - w.Quotient * w.Divisor;
        w.StepQuotient = SD8FloorDiv(step, w.Divisor);
        w.StepRemainder = step - w.StepQuotient * w.Divisor;
    }
    for (int row = from; row < to; ++row)
    {
        // The command's own bounds are the starting range, and the edges can only narrow it.
        int64_t left = c.XMin;
        int64_t right = c.XMax; // exclusive
        bool outside = false;
        for (int n = 0; n < 3; ++n)
        {
            const int64_t dy = c.Edges[n].DY;
            Walk& w = walks[n];
            // A positive dY bounds the row on the right: k = 1000 over 768 has quotient 1, so
            // column 1 is the last inside and the exclusive end is 2. A negative dY bounds it on
            // the left, where the first column is k / divisor negated and rounded up, which equals
            // -Quotient.
            if (dy > 0)
                right = std::min(right, w.Quotient + 1);
            else if (dy < 0)
                left = std::max(left, -w.Quotient);
            else
                outside = outside || w.Quotient < 0;
            // Advances before the empty-row `continue` below, so the walk stays in step with the
            // row number.
            w.Quotient += w.StepQuotient;
            w.Remainder += w.StepRemainder;
            // Both remainders are below Divisor, so one carry is enough. From quotient 1,
            // remainder 232 with step (-1, 512) and divisor 768, the next rows are (0, 744) and
            // then (-1, 1256), carried to (0, 488), which matches k = 744 and 488.
            if (w.Remainder >= w.Divisor)
            {
                w.Remainder -= w.Divisor;
                ++w.Quotient;
            }
        }
        // Spans are called with at least one pixel.
        if (outside || left >= right)
            continue;
        const int x0 = static_cast<int>(left);
        // Zeroed, so attributes the span did not ask for start at 0.
        SD8SpanValues values{};
        for (int k = 0; k < SD8_ATTR_COUNT; ++k)
        {
            // The start is worked out from the plane at (x0, row) and not carried down from the
            // row above, so rounding does not build up from row to row.
            values.Step[k] = c.Step[k];
            // Only what the span reads: the planes are most of a row's set-up.
            if ((c.Attributes >> k) & 1u)
                values.Start[k] = SD8ToFixed(c.Plane[k][0] + c.Plane[k][1] * x0 + c.Plane[k][2] * row);
        }
        c.Span(c.State, target.Pixels + static_cast<ptrdiff_t>(row) * target.PitchPixels + x0,
               static_cast<int>(right - left), values);
    }
}

// Bands are dealt out in turn down the frame. With Height 16 and Count 4, row 70 lies in strip 4,
// and 4 % 4 makes it band 0's. A Count of 1 takes all rows without looking at Height.
inline bool RowInBand(int row, const SD8Band& band)
{
    return band.Count == 1 || (row / band.Height) % band.Count == band.Index;
}

// rows(from, to) for each run of the band's rows in [y0, y1), y0 >= 0.
template <typename Rows>
inline void ForBandRows(const SD8Band& band, int y0, int y1, Rows rows)
{
    // One band owns all rows, so the range passes through whole. An empty range makes no call here
    // or below.
    if (band.Count == 1)
    {
        if (y0 < y1)
            rows(y0, y1);
        return;
    }
    const int stride = band.Height * band.Count;
    if (y1 <= stride)
    {
        // All in the first set of bands (the device's bands cover the frame
        // once): no division.
        const int top = band.Index * band.Height;
        const int from = std::max(top, y0), to = std::min(top + band.Height, y1);
        if (from < to)
            rows(from, to);
        return;
    }
    // Starts in the set of bands holding y0; a strip that ends above y0 gives from >= to and is
    // skipped. With Height 16, Count 4, Index 1 and rows 70 to 199, the stride is 64 and the runs
    // are 80..95 and 144..159.
    for (int top = (y0 / stride) * stride + band.Index * band.Height; top < y1; top += stride)
    {
        const int from = std::max(top, y0), to = std::min(top + band.Height, y1);
        if (from < to)
            rows(from, to);
    }
}

inline uint32_t LerpColor(uint32_t c0, uint32_t c1, int k, int n)
{
    // The n == 0 test also guards the division below, for a line of one pixel.
    if (c0 == c1 || n == 0)
        return c0;
    uint32_t out = 0;
    for (uint32_t channel : {0u, 8u, 16u, 24u})
    {
        const int a = static_cast<int>((c0 >> channel) & 0xFF);
        const int b = static_cast<int>((c1 >> channel) & 0xFF);
        // The division truncates toward zero, so the result leans toward c0: halfway from 0 to 255
        // is 127, but halfway from 255 to 0 is 128. With k in 0..n it stays within a byte.
        out |= static_cast<uint32_t>(a + (b - a) * k / n) << channel;
    }
    return out;
}

// Lines: Bresenham between the end pixels (an approximation of Direct3D's
// diamond rule that is exact for the horizontal, vertical and 45-degree lines
// the program draws), the last pixel drawn when LastPixel is set.
void RasterizeLine(const SD8FrameTarget& target, const SD8Command& c, const SD8Band& band)
{
    const int dx = std::abs(c.LX1 - c.LX0), dy = std::abs(c.LY1 - c.LY0);
    const int sx = c.LX0 < c.LX1 ? 1 : -1, sy = c.LY0 < c.LY1 ? 1 : -1;
    const int n = std::max(dx, dy);
    // n steps join n + 1 pixels. A line whose ends coincide therefore draws nothing unless
    // LastPixel is set.
    const int last = c.LastPixel ? n : n - 1;
    int x = c.LX0, y = c.LY0;
    int err = dx - dy;
    for (int k = 0; k <= last; ++k)
    {
        // Pixels outside the bounds or the band are still stepped over, so the path and the
        // interpolation are the same whichever band draws them.
        if (x >= c.XMin && x < c.XMax && y >= c.YMin && y < c.YMax && RowInBand(y, band))
        {
            // Interpolated from the start by k / n rather than summed, and widened to 64 bits
            // because the difference times k can exceed 32.
            const int32_t u = n ? c.LU0 + static_cast<int32_t>((int64_t(c.LU1) - c.LU0) * k / n) : c.LU0;
            const int32_t v = n ? c.LV0 + static_cast<int32_t>((int64_t(c.LV1) - c.LV0) * k / n) : c.LV0;
            SD8ShadePixelReference(c.State, target.Pixels + static_cast<ptrdiff_t>(y) * target.PitchPixels + x, u,
                                   v, LerpColor(c.LColor0, c.LColor1, k, n));
        }
        // Taken once, as the first branch changes err before the second one tests. For dx = 4, dy
        // = 2, err goes 2, 0, 2: x moves on each step and y on every second one.
        const int e2 = 2 * err;
        if (e2 > -dy)
        {
            err -= dy;
            x += sx;
        }
        if (e2 < dx)
        {
            err += dx;
            y += sy;
        }
    }
}
} // namespace

// Shades one pixel for any state the code handles: texel, texture stage, alpha test, then blend. A
// pixel that fails the alpha test leaves *dst untouched.
void SD8ShadePixelReference(const SD8PixelState& s, uint32_t* dst, int32_t u, int32_t v, uint32_t diffuse)
{
    uint32_t texel = 0xFFFFFFFFu; // a stage without a texture reads opaque white
    if (s.Texels != nullptr)
        texel = s.Bilinear ? SampleBilinear(s.Texels, s.TexWidth, s.TexHeight, s.TexShift, s.ClampU, s.ClampV, u, v)
                           : SamplePoint(s.Texels, s.TexWidth, s.TexHeight, s.TexShift, s.ClampU, s.ClampV, u, v);
    // An argument other than SD8TA_TEXTURE reads the diffuse colour, which covers SD8TA_CURRENT as
    // well.
    auto arg = [&](uint32_t which) { return which == SD8TA_TEXTURE ? texel : diffuse; };
    auto apply = [&](uint32_t op, uint32_t a1, uint32_t a2) {
        switch (op)
        {
        case SD8TOP_SELECTARG1: return arg(a1);
        case SD8TOP_SELECTARG2: return arg(a2);
        case SD8TOP_MODULATE: return Modulate(arg(a1), arg(a2));
        // Operations not listed, SD8TOP_DISABLE among them, pass the diffuse colour through.
        default: return diffuse;
        }
    };
    uint32_t src = diffuse;
    // A disabled colour operation switches off the whole stage, so AlphaOp is not consulted and
    // both colour and alpha are the diffuse ones.
    if (s.ColorOp != SD8TOP_DISABLE)
    {
        // Each operation is computed on all four channels and only its own part is kept, so colour
        // and alpha can use different operations.
        const uint32_t rgb = apply(s.ColorOp, s.ColorArg1, s.ColorArg2) & 0x00FFFFFFu;
        const uint32_t alpha = apply(s.AlphaOp, s.AlphaArg1, s.AlphaArg2) & 0xFF000000u;
        src = rgb | alpha;
    }
    if (s.AlphaTest && !AlphaPasses(s, src >> 24))
        return;
    *dst = (s.Blend ? BlendGeneric(src, *dst, s.SrcBlend, s.DestBlend) : src) | kOpaque;
}

// Picks the span for a state and reports in *attributes, one bit per SD8_ATTR index, which start
// values that span reads. The two belong together: RasterizeTriangleRows leaves the unreported
// ones at 0, so a span paired with another span's mask would draw from wrong values.
SD8SpanFn SD8ChooseSpan(const SD8PixelState& s, int shade, bool reference, uint32_t* attributes)
{
    constexpr uint32_t kTexture = 1u << SD8_ATTR_U | 1u << SD8_ATTR_V;
    constexpr uint32_t kColour = 1u << SD8_ATTR_R | 1u << SD8_ATTR_G | 1u << SD8_ATTR_B | 1u << SD8_ATTR_A;
    *attributes = kTexture | kColour;
    if (reference)
        return SpanReference;
    // White and flat spans take their colour from the state, so only Gouraud needs it
    // interpolated.
    const uint32_t colour = shade == SHADE_GOURAUD ? kColour : 0;
    int blend = BLEND_NONE;
    if (s.Blend)
    {
        if (s.SrcBlend == SD8BLEND_SRCALPHA && s.DestBlend == SD8BLEND_INVSRCALPHA)
            blend = BLEND_ALPHA;
        else if (s.SrcBlend == SD8BLEND_SRCALPHA && s.DestBlend == SD8BLEND_ONE)
            blend = BLEND_ADD;
        else
            blend = BLEND_GENERIC;
    }
    const int atest = s.AlphaTest ? 1 : 0;
    // A missing texture reads as opaque white, and white times diffuse is diffuse, so this case
    // draws the same as a disabled stage. Neither reads coordinates, so the clamp argument is
    // fixed at 0.
    if (s.ColorOp == SD8TOP_DISABLE ||
        (s.Texels == nullptr && ModulatesTextureByDiffuse(s.ColorOp, s.ColorArg1, s.ColorArg2) &&
         ModulatesTextureByDiffuse(s.AlphaOp, s.AlphaArg1, s.AlphaArg2)))
    {
        *attributes = colour;
        return PickShade<TEX_NONE, 0>(shade, atest, blend);
    }
    // No fast span covers these states. *attributes still holds the full set stored at the top, as
    // SpanReference requires.
    if (s.Texels == nullptr || !ModulatesTextureByDiffuse(s.ColorOp, s.ColorArg1, s.ColorArg2) ||
        !ModulatesTextureByDiffuse(s.AlphaOp, s.AlphaArg1, s.AlphaArg2) || s.ClampU != s.ClampV)
        return SpanReference;
    *attributes = kTexture | colour;
    if (s.Bilinear)
        return s.ClampU ? PickShade<TEX_BILINEAR, 1>(shade, atest, blend)
                        : PickShade<TEX_BILINEAR, 0>(shade, atest, blend);
    return s.ClampU ? PickShade<TEX_POINT, 1>(shade, atest, blend) : PickShade<TEX_POINT, 0>(shade, atest, blend);
}

// Draws the commands in array order, so later ones cover or blend over earlier ones within the
// band. Bands that differ only in Index write separate rows, and the whole frame needs a call for
// each Index from 0 to Count - 1.
void SD8RasterizeBand(const SD8FrameTarget& target, const SD8Command* commands, int count, const SD8Band& band)
{
    for (int i = 0; i < count; ++i)
    {
        const SD8Command& c = commands[i];
        switch (c.Kind)
        {
        case SD8_CMD_CLEAR:
            // XMax and YMax are exclusive. The rectangle is not clipped here, so it must already
            // lie inside the frame.
            ForBandRows(band, c.YMin, c.YMax, [&](int from, int to) {
                for (int row = from; row < to; ++row)
                    std::fill_n(target.Pixels + static_cast<ptrdiff_t>(row) * target.PitchPixels + c.XMin,
                                c.XMax - c.XMin, c.ClearColor | kOpaque);
            });
            break;
        case SD8_CMD_TRIANGLE:
            // The edge walk is set up anew for each run of rows, at the run's first row.
            ForBandRows(band, c.YMin, c.YMax, [&](int from, int to) { RasterizeTriangleRows(target, c, from, to); });
            break;
        case SD8_CMD_LINE: RasterizeLine(target, c, band); break;
        case SD8_CMD_POINT:
            // Only the band is tested, not the command's bounds, so the point must already lie
            // inside the frame.
            if (RowInBand(c.LY0, band))
                SD8ShadePixelReference(c.State,
                                       target.Pixels + static_cast<ptrdiff_t>(c.LY0) * target.PitchPixels + c.LX0,
                                       c.LU0, c.LV0, c.LColor0);
            break;
        }
    }
}

// Copies the band's rows to a buffer with its own row pitch. pitchBytes counts bytes while the
// frame's PitchPixels counts pixels, and only Width * 4 bytes are written in each row, so padding
// in the destination keeps its contents.
void SD8CopyBand(const SD8FrameTarget& from, uint8_t* to, int pitchBytes, const SD8Band& band)
{
    const size_t rowBytes = static_cast<size_t>(from.Width) * 4;
    ForBandRows(band, 0, from.Height, [&](int first, int last) {
        for (int row = first; row < last; ++row)
            std::memcpy(to + static_cast<ptrdiff_t>(row) * pitchBytes,
                        from.Pixels + static_cast<ptrdiff_t>(row) * from.PitchPixels, rowBytes);
    });
}
