/*
 * Turns clears and primitives into SD8Command records that the raster workers draw later.
 * DrawPrimitiveUP first refreshes the cached pixel state and combined matrix if a setter marked
 * them dirty, then transforms the vertices into m_Vertices in clip space and passes them on,
 * primitive by primitive. Triangles are clipped, fanned into smaller ones and set up as edges and
 * attribute planes; lines and points take shorter paths of their own. A recorded primitive carries
 * a copy of the pixel state, so later state changes do not reach it. The scratch vectors and the
 * command list belong to the device, so recording is work for one thread at a time.
 */
#include "platform/render_d3d8/SD8Device.h"

#include "platform/render_d3d8/SD8MatrixMath.h"
#include "platform/render_d3d8/SD8Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A draw's way from the caller's vertices to recorded commands: the
// transform, clipping, culling and the set-up of triangles, lines, points
// and clears for the rasteriser.

namespace
{
// Clip planes: the view volume in z and a guard band in x and y, far enough
// out that the edge arithmetic cannot overflow; the viewport scissor does the
// exact x and y clipping.
constexpr double kGuard = 16.0;
// Smallest w let through. ToScreen divides by w, so a vertex at the eye (w = 0) or behind it must
// be cut off before that.
constexpr double kMinW = 1e-6;
// The two z planes come last, so a caller can leave them out by passing over fewer planes.
constexpr int kPlaneCount = 7;

// Signed measure, zero on the plane and negative outside. It is linear in the clip coordinates, so
// the ratio of two results gives the crossing point on an edge. With w = 1, x = -20 gives -4 at
// plane 1 and is outside, while x = -3 gives 13 and stays in the guard band although it is off
// screen.
double PlaneDistance(int plane, double x, double y, double z, double w)
{
    switch (plane)
    {
    case 0: return w - kMinW;
    case 1: return kGuard * w + x;
    case 2: return kGuard * w - x;
    case 3: return kGuard * w + y;
    case 4: return kGuard * w - y;
    case 5: return z;
    default: return w - z;
    }
}

// The comparison is unsigned, and a function value outside the list passes like SD8CMP_ALWAYS.
bool Compare(uint32_t func, uint32_t value, uint32_t reference)
{
    switch (func)
    {
    case SD8CMP_NEVER: return false;
    case SD8CMP_LESS: return value < reference;
    case SD8CMP_EQUAL: return value == reference;
    case SD8CMP_LESSEQUAL: return value <= reference;
    case SD8CMP_GREATER: return value > reference;
    case SD8CMP_NOTEQUAL: return value != reference;
    case SD8CMP_GREATEREQUAL: return value >= reference;
    default: return true;
    }
}

// Rounds up when n is no power of two: 256 gives 8, 5 gives 3. Zero and one both give 0.
int Log2(int n)
{
    int s = 0;
    while ((1 << s) < n)
        ++s;
    return s;
}

// std::llround without the call: halves away from zero. Exact for the screen
// positions it rounds (far below 2^52, where x minus its truncation is exact).
int64_t RoundHalfAway(double x)
{
    // The cast truncates towards zero, so the fraction keeps the sign of x: -2.5 gives i = -2 and
    // fraction -0.5, and the result is -3.
    int64_t i = static_cast<int64_t>(x);
    const double fraction = x - static_cast<double>(i);
    if (fraction >= 0.5)
        ++i;
    else if (fraction <= -0.5)
        --i;
    return i;
}

// std::hypot, which is |a| when b is 0 and |b| when a is 0: the texel steps of
// an axis-aligned rectangle, so most triangles take no call.
double Length(double a, double b)
{
    if (b == 0.0)
        return std::abs(a);
    if (a == 0.0)
        return std::abs(b);
    return std::hypot(a, b);
}
} // namespace

// m_CommandCount, not the vector's size, says how many commands are live; slots past it are reused
// and keep their old contents, so the caller must set what its kind of command needs. The
// reference holds only until the next call, which may grow the vector and move it.
SD8Command& SD8Device::NewCommand(SD8CommandKind kind)
{
    if (m_CommandCount == m_Commands.size())
        m_Commands.emplace_back();
    SD8Command& c = m_Commands[m_CommandCount++];
    c.Kind = kind;
    return c;
}

// Needs no open scene. The depth and stencil values are ignored.
SD8Result SD8Device::Clear(unsigned count, const SD8Rect* rects, uint32_t flags, SD8Color color, float, uint32_t)
{
    ShowIfReady();
    // Depth and stencil flags are refused only when the device was set up without a depth buffer;
    // otherwise they are accepted and have no effect.
    if ((flags & (SD8CLEAR_ZBUFFER | SD8CLEAR_STENCIL)) != 0 && !m_Parameters.EnableAutoDepthStencil)
        return SD8ERR_INVALIDCALL; // there is no depth-stencil buffer
    if ((flags & SD8CLEAR_TARGET) == 0)
        return SD8_OK;
    const SD8Rect whole = Scissor();
    // No rectangles means one pass that clears the whole viewport.
    const unsigned n = (rects == nullptr || count == 0) ? 1 : count;
    for (unsigned i = 0; i < n; ++i)
    {
        const SD8Rect& r = (rects == nullptr || count == 0) ? whole : rects[i];
        // Right and bottom are exclusive. A rectangle from 600 to 700 in a viewport from 0 to 640
        // becomes 600 to 640; one that is empty, inverted or outside is skipped below.
        const int x0 = std::max(r.left, whole.left), x1 = std::min(r.right, whole.right);
        const int y0 = std::max(r.top, whole.top), y1 = std::min(r.bottom, whole.bottom);
        if (x0 >= x1 || y0 >= y1)
            continue;
        SD8Command& c = NewCommand(SD8_CMD_CLEAR);
        c.XMin = x0;
        c.XMax = x1;
        c.YMin = y0;
        c.YMax = y1;
        c.ClearColor = color;
    }
    return SD8_OK;
}

// Gathers stage 0 and the render states into m_PixelState, once after any number of state changes.
// The texture fields describe level 0; SetupTriangle replaces them in its own copy when it picks
// another level.
void SD8Device::ResolvePixelState()
{
    SD8PixelState s;
    const uint32_t* ts = m_StageStates[0];
    s.ColorOp = ts[SD8TSS_COLOROP];
    s.ColorArg1 = ts[SD8TSS_COLORARG1];
    s.ColorArg2 = ts[SD8TSS_COLORARG2];
    s.AlphaOp = ts[SD8TSS_ALPHAOP];
    s.AlphaArg1 = ts[SD8TSS_ALPHAARG1];
    s.AlphaArg2 = ts[SD8TSS_ALPHAARG2];
    s.ClampU = ts[SD8TSS_ADDRESSU] == SD8TADDRESS_CLAMP;
    s.ClampV = ts[SD8TSS_ADDRESSV] == SD8TADDRESS_CLAMP;
    // A disabled colour operation leaves the texture out even when one is bound, and SetupTriangle
    // then treats the triangle as untextured.
    if (SD8Texture* t = m_Textures[0]; t != nullptr && s.ColorOp != SD8TOP_DISABLE)
    {
        s.Texels = t->GetSamples(0);
        s.TexWidth = t->GetWidth(0);
        s.TexHeight = t->GetHeight(0);
        s.TexShift = Log2(s.TexWidth);
    }
    const uint32_t* rs = m_RenderStates;
    s.AlphaTest = rs[SD8RS_ALPHATESTENABLE] ? 1 : 0;
    // The alpha test is worked out beforehand for all 256 alphas, one bit each in four 64-bit
    // words. Alpha 200 is bit 8 of word 3; for "greater or equal 128", words 2 and 3 are full and
    // the others empty.
    for (uint32_t a = 0; a < 256; ++a)
        if (Compare(rs[SD8RS_ALPHAFUNC], a, rs[SD8RS_ALPHAREF] & 0xFF))
            s.AlphaPass[a >> 6] |= uint64_t(1) << (a & 63);
    s.Blend = rs[SD8RS_ALPHABLENDENABLE] ? 1 : 0;
    s.SrcBlend = rs[SD8RS_SRCBLEND];
    s.DestBlend = rs[SD8RS_DESTBLEND];
    m_PixelState = s;
    m_PixelStateDirty = false;
}

void SD8Device::TransformVertices(const uint8_t* data, unsigned count, unsigned stride)
{
    if (m_CombinedDirty)
    {
        // Vertices are row vectors multiplied from the left, so the order is world, view,
        // projection. The product is kept until SetTransform marks it dirty.
        SD8Matrix wv;
        SD8MatrixMultiply(&wv, &m_Transforms[SD8TS_WORLD], &m_Transforms[SD8TS_VIEW]);
        SD8MatrixMultiply(&m_Combined, &wv, &m_Transforms[SD8TS_PROJECTION]);
        m_CombinedDirty = false;
    }
    const float(*m)[4] = m_Combined.m;
    const size_t colorOffset = 12;
    // Vertices are packed: 12 bytes of position, then 4 of colour if present, then the texture
    // coordinates.
    const size_t texOffset = (m_FVF & SD8FVF_DIFFUSE) ? 16 : 12;
    m_Vertices.resize(count);
    for (unsigned i = 0; i < count; ++i, data += stride)
    {
        float p[3];
        // Copied because the caller's bytes need not be aligned for floats.
        std::memcpy(p, data, sizeof p);
        Vertex& v = m_Vertices[i];
        // The position's own w is taken as 1, so the matrix's last row is added as it is.
        v.X = double(p[0]) * m[0][0] + double(p[1]) * m[1][0] + double(p[2]) * m[2][0] + m[3][0];
        v.Y = double(p[0]) * m[0][1] + double(p[1]) * m[1][1] + double(p[2]) * m[2][1] + m[3][1];
        v.Z = double(p[0]) * m[0][2] + double(p[1]) * m[1][2] + double(p[2]) * m[2][2] + m[3][2];
        v.W = double(p[0]) * m[0][3] + double(p[1]) * m[1][3] + double(p[2]) * m[2][3] + m[3][3];
        // Vertices without a colour count as opaque white, which SetupTriangle recognises as its
        // simplest shade.
        v.Color = 0xFFFFFFFFu;
        if (m_FVF & SD8FVF_DIFFUSE)
            std::memcpy(&v.Color, data + colorOffset, 4);
        v.U = v.V = 0.0;
        if (m_FVF & SD8FVF_TEX1)
        {
            float uv[2];
            std::memcpy(uv, data + texOffset, sizeof uv);
            v.U = uv[0];
            v.V = uv[1];
        }
        // The channels are split for interpolation; the packed colour stays beside them so that
        // flat triangles can be told by one comparison.
        v.A = double(v.Color >> 24);
        v.R = double((v.Color >> 16) & 0xFF);
        v.G = double((v.Color >> 8) & 0xFF);
        v.B = double(v.Color & 0xFF);
    }
}

// Invalid calls are rejected before anything is recorded. The caller must supply as many vertices
// as the primitive type needs, since their number cannot be checked here.
SD8Result SD8Device::DrawPrimitiveUP(SD8PrimitiveType type, unsigned primitiveCount, const void* vertices,
                                     unsigned stride)
{
    ShowIfReady();
    if (!m_InScene || vertices == nullptr || primitiveCount == 0 || m_FVF == 0)
        return SD8ERR_INVALIDCALL;
    // The stride must equal the packed size exactly: position, colour and texture coordinates make
    // 12 + 4 + 8 = 24.
    const unsigned size = 12 + ((m_FVF & SD8FVF_DIFFUSE) ? 4 : 0) + ((m_FVF & SD8FVF_TEX1) ? 8 : 0);
    if (stride != size)
        return SD8ERR_INVALIDCALL;
    // Four triangles need 12 vertices as a list but 6 as a strip or fan.
    unsigned count = 0;
    switch (type)
    {
    case SD8PT_POINTLIST: count = primitiveCount; break;
    case SD8PT_LINELIST: count = primitiveCount * 2; break;
    case SD8PT_LINESTRIP: count = primitiveCount + 1; break;
    case SD8PT_TRIANGLELIST: count = primitiveCount * 3; break;
    case SD8PT_TRIANGLESTRIP:
    case SD8PT_TRIANGLEFAN: count = primitiveCount + 2; break;
    default: return SD8ERR_INVALIDCALL;
    }
    // Must come before the primitives are set up, because they copy m_PixelState.
    if (m_PixelStateDirty)
        ResolvePixelState();
    TransformVertices(static_cast<const uint8_t*>(vertices), count, stride);
    // Taken after the transform, whose resize may move the array.
    const Vertex* v = m_Vertices.data();
    for (unsigned i = 0; i < primitiveCount; ++i)
    {
        switch (type)
        {
        case SD8PT_POINTLIST: DrawPoint(v[i]); break;
        case SD8PT_LINELIST: DrawLine(v[2 * i], v[2 * i + 1]); break;
        case SD8PT_LINESTRIP: DrawLine(v[i], v[i + 1]); break;
        case SD8PT_TRIANGLELIST: DrawTriangle(v[3 * i], v[3 * i + 1], v[3 * i + 2]); break;
        // Winding alternates along a strip, so odd triangles swap their first two corners to face
        // the same way as the even ones: triangle 1 is v[2], v[1], v[3].
        case SD8PT_TRIANGLESTRIP:
            if (i & 1)
                DrawTriangle(v[i + 1], v[i], v[i + 2]);
            else
                DrawTriangle(v[i], v[i + 1], v[i + 2]);
            break;
        // Only fans arrive here; the switch above has returned on unknown types.
        default: DrawTriangle(v[0], v[i + 1], v[i + 2]); break;
        }
    }
    return SD8_OK;
}

namespace
{
// A template because Vertex is private to SD8Device and cannot be named here. Blending happens in
// clip space, before the division by w, where positions along an edge are linear.
template <typename V>
V LerpVertex(const V& a, const V& b, double t)
{
    V r;
    r.X = a.X + (b.X - a.X) * t;
    r.Y = a.Y + (b.Y - a.Y) * t;
    r.Z = a.Z + (b.Z - a.Z) * t;
    r.W = a.W + (b.W - a.W) * t;
    r.U = a.U + (b.U - a.U) * t;
    r.V = a.V + (b.V - a.V) * t;
    r.R = a.R + (b.R - a.R) * t;
    r.G = a.G + (b.G - a.G) * t;
    r.B = a.B + (b.B - a.B) * t;
    r.A = a.A + (b.A - a.A) * t;
    // Zero marks a corner between two different colours, and SetupTriangle never takes zero for a
    // flat colour.
    r.Color = (a.Color == b.Color) ? a.Color : 0;
    return r;
}
} // namespace

void SD8Device::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const int planes = m_RenderStates[SD8RS_CLIPPING] ? kPlaneCount : 5; // no z planes without clipping
    // One bit per plane for each corner. No bit anywhere means the triangle needs no clipping; a
    // bit common to all three means it lies wholly beyond one plane and is dropped. Three corners
    // with negative z all carry bit 5, for instance.
    unsigned outside[3] = {0, 0, 0};
    const Vertex* in[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k)
        for (int p = 0; p < planes; ++p)
            if (PlaneDistance(p, in[k]->X, in[k]->Y, in[k]->Z, in[k]->W) < 0)
                outside[k] |= 1u << p;
    if ((outside[0] | outside[1] | outside[2]) == 0)
    {
        SetupTriangle(a, b, c);
        return;
    }
    if ((outside[0] & outside[1] & outside[2]) != 0)
        return;
    m_ClipA.assign({a, b, c});
    // Cuts the polygon by one plane at a time: m_ClipA is read, m_ClipB receives the result, and
    // the two swap. Keeping them apart also keeps the references s and e valid while corners are
    // added.
    for (int p = 0; p < planes; ++p)
    {
        m_ClipB.clear();
        const size_t n = m_ClipA.size();
        for (size_t i = 0; i < n; ++i)
        {
            const Vertex& s = m_ClipA[i];
            const Vertex& e = m_ClipA[(i + 1) % n];
            const double ds = PlaneDistance(p, s.X, s.Y, s.Z, s.W);
            const double de = PlaneDistance(p, e.X, e.Y, e.Z, e.W);
            if (ds >= 0)
                m_ClipB.push_back(s);
            // The signs differ, so the divisor cannot be zero. Distances 3 and -1 put the new
            // corner at t = 3 / 4.
            if ((ds >= 0) != (de >= 0))
                m_ClipB.push_back(LerpVertex(s, e, ds / (ds - de)));
        }
        m_ClipA.swap(m_ClipB);
        if (m_ClipA.size() < 3)
            return;
    }
    // The clipped polygon is convex, so a fan from its first corner covers it and keeps the
    // winding that culling looks at. Five corners give three triangles.
    for (size_t i = 1; i + 1 < m_ClipA.size(); ++i)
        SetupTriangle(m_ClipA[0], m_ClipA[i], m_ClipA[i + 1]);
}

// Requires a positive W, which the callers' clipping against plane 0 provides. Clip y points up
// and screen y down, hence the reversed sign: y / w = 1 lands on the viewport's top edge.
void SD8Device::ToScreen(const Vertex& v, double* x, double* y) const
{
    const double iw = 1.0 / v.W;
    *x = m_Viewport.X + (v.X * iw + 1.0) * 0.5 * m_Viewport.Width;
    *y = m_Viewport.Y + (1.0 - v.Y * iw) * 0.5 * m_Viewport.Height;
}

SD8Rect SD8Device::Scissor() const
{
    return SD8Rect{static_cast<int32_t>(m_Viewport.X), static_cast<int32_t>(m_Viewport.Y),
                   std::min(m_Width, static_cast<int>(m_Viewport.X + m_Viewport.Width)),
                   std::min(m_Height, static_cast<int>(m_Viewport.Y + m_Viewport.Height))};
}

void SD8Device::SetupTriangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const Vertex* v[3] = {&a, &b, &c};
    int64_t fx[3], fy[3];
    for (int k = 0; k < 3; ++k)
    {
        double x, y;
        ToScreen(*v[k], &x, &y);
        // Positions snap to 1/256 of a pixel, so 10.5 becomes 2688. From here on the geometry is
        // in whole numbers, and equal corners of neighbouring triangles stay equal.
        fx[k] = RoundHalfAway(x * 256.0);
        fy[k] = RoundHalfAway(y * 256.0);
    }
    int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
    // Also catches slivers whose corners fell onto one line by snapping; det below would be zero
    // for them.
    if (area == 0)
        return;
    // Positive area is clockwise on screen (y down).
    const uint32_t cull = m_RenderStates[SD8RS_CULLMODE];
    if ((cull == SD8CULL_CCW && area < 0) || (cull == SD8CULL_CW && area > 0))
        return;
    // A triangle still here with negative area is to be drawn, so its order is reversed to give
    // the edges a single orientation. Corners and snapped positions must be swapped together, or
    // attributes would move to the wrong corner.
    if (area < 0)
    {
        std::swap(v[1], v[2]);
        std::swap(fx[1], fx[2]);
        std::swap(fy[1], fy[2]);
        area = -area;
    }
    const SD8Rect clip = Scissor();
    const int64_t minX = std::min({fx[0], fx[1], fx[2]}), maxX = std::max({fx[0], fx[1], fx[2]});
    const int64_t minY = std::min({fy[0], fy[1], fy[2]}), maxY = std::max({fy[0], fy[1], fy[2]});
    // Floor division sends negative positions to the left, -1 to pixel -1 and not 0. The far
    // bounds are exclusive and leave a pixel to spare: a maximum of 2688 is in pixel 10 and gives
    // 12. Cutting to the scissor comes before the narrowing to int.
    const int x0 = static_cast<int>(std::max<int64_t>(clip.left, SD8FloorDiv(minX, 256)));
    const int x1 = static_cast<int>(std::min<int64_t>(clip.right, SD8FloorDiv(maxX, 256) + 2));
    const int y0 = static_cast<int>(std::max<int64_t>(clip.top, SD8FloorDiv(minY, 256)));
    const int y1 = static_cast<int>(std::min<int64_t>(clip.bottom, SD8FloorDiv(maxY, 256) + 2));
    if (x0 >= x1 || y0 >= y1)
        return;

    SD8Command& cmd = NewCommand(SD8_CMD_TRIANGLE);
    cmd.XMin = x0;
    cmd.XMax = x1;
    cmd.YMin = y0;
    cmd.YMax = y1;
    for (int k = 0; k < 3; ++k)
    {
        const int n = (k + 1) % 3;
        SD8Edge& e = cmd.Edges[k];
        e.DX = fx[n] - fx[k];
        e.DY = fy[n] - fy[k];
        e.X0 = fx[k];
        e.Y0 = fy[k];
        // In clockwise order with y down, an edge going up is a left edge and a level one going
        // right is a top edge. Two triangles sharing an edge run along it in opposite directions,
        // so exactly one gets bias 0 and a pixel centre on the edge belongs to just one of them.
        const bool topLeft = e.DY < 0 || (e.DY == 0 && e.DX > 0);
        e.Bias = topLeft ? 0 : 1;
    }

    // Attribute planes from the snapped positions.
    const double X0 = fx[0] / 256.0, Y0 = fy[0] / 256.0;
    const double dx1 = (fx[1] - fx[0]) / 256.0, dy1 = (fy[1] - fy[0]) / 256.0;
    const double dx2 = (fx[2] - fx[0]) / 256.0, dy2 = (fy[2] - fy[0]) / 256.0;
    // The area in square pixels, doubled; positive after the reordering above.
    const double det = dx1 * dy2 - dx2 * dy1;
    // Finds the plane out[0] + out[1] * x + out[2] * y through the three corner values. Corners
    // (0,0), (4,0), (0,4) with values 0, 8, 0 have det 16, which gives a step of 2 in x and 0 in
    // y. Values vary linearly over the screen, with no division by w.
    auto plane = [&](double* out, double a0, double a1, double a2) {
        const double ax = ((a1 - a0) * dy2 - (a2 - a0) * dy1) / det;
        const double ay = ((a2 - a0) * dx1 - (a1 - a0) * dx2) / det;
        out[0] = a0 - ax * X0 - ay * Y0;
        out[1] = ax;
        out[2] = ay;
    };

    // A copy, since the level, filter and shortcuts chosen below hold for this triangle alone.
    SD8PixelState s = m_PixelState;
    double texW = 1.0, texH = 1.0;
    unsigned level = 0;
    if (s.Texels != nullptr)
    {
        // Filter and level once per triangle, from its texel-to-pixel ratio.
        SD8Texture* t = m_Textures[0];
        const uint32_t* ts = m_StageStates[0];
        double pu[3], pv[3];
        plane(pu, v[0]->U * s.TexWidth, v[1]->U * s.TexWidth, v[2]->U * s.TexWidth);
        plane(pv, v[0]->V * s.TexHeight, v[1]->V * s.TexHeight, v[2]->V * s.TexHeight);
        // Texels passed per pixel, the larger of the steps in x and in y: 64 texels across 32
        // pixels give 2.
        const double rho = std::max(Length(pu[1], pv[1]), Length(pu[2], pv[2]));
        // The small margin keeps a one-to-one picture on the magnifying filter in spite of
        // rounding.
        const bool minify = rho > 1.0 + 1e-9;
        const uint32_t filter = minify ? ts[SD8TSS_MINFILTER] : ts[SD8TSS_MAGFILTER];
        if (minify && ts[SD8TSS_MIPFILTER] != SD8TEXF_NONE && t->GetLevelCount() > 1)
        {
            // A linear mip filter takes the nearest level too (an approximation).
            const double lod = std::floor(std::log2(rho) + 0.5);
            // The level is rounded to the nearest: a ratio of 3 has a logarithm of about 1.58 and
            // takes level 2, or the last level if there are fewer.
            level = static_cast<unsigned>(std::clamp(lod, 0.0, double(t->GetLevelCount() - 1)));
        }
        s.Texels = t->GetSamples(level);
        s.TexWidth = t->GetWidth(level);
        s.TexHeight = t->GetHeight(level);
        s.TexShift = Log2(s.TexWidth);
        s.Bilinear = filter == SD8TEXF_LINEAR || filter == SD8TEXF_ANISOTROPIC;
        texW = s.TexWidth;
        texH = s.TexHeight;
        if (s.Bilinear && level == 0)
        {
            // Texel centres on pixel centres, one to one: bilinear gives the
            // texels themselves, so sample them directly.
            auto unit = [](double d) { return std::abs(std::abs(d) - 1.0) < 1e-7; };
            auto zero = [](double d) { return std::abs(d) < 1e-7; };
            auto centred = [](double p) { return std::abs(p - std::floor(p) - 0.5) < 1e-4; };
            // The two cases are an upright picture and one with u and v exchanged; unit ignores
            // the sign, so mirrored ones count too. With steps of one whole texel, the fraction at
            // the screen's origin repeats at every whole pixel position, so testing it once is
            // enough.
            if (((unit(pu[1]) && zero(pu[2]) && zero(pv[1]) && unit(pv[2])) ||
                 (zero(pu[1]) && unit(pu[2]) && unit(pv[1]) && zero(pv[2]))) &&
                centred(pu[0]) && centred(pv[0]))
                s.Bilinear = 0;
        }
    }
    // Bilinear sampling counts from texel centres: the centre of texel 2, at 2.5, becomes 2.0, so
    // the whole part names a texel and the fraction is the weight of its neighbour.
    const double offset = s.Bilinear ? -0.5 : 0.0;
    plane(cmd.Plane[SD8_ATTR_U], v[0]->U * texW + offset, v[1]->U * texW + offset, v[2]->U * texW + offset);
    plane(cmd.Plane[SD8_ATTR_V], v[0]->V * texH + offset, v[1]->V * texH + offset, v[2]->V * texH + offset);
    // The added half makes cutting off the fraction round to the nearest value: 127.6 becomes
    // 128.1, and so 128.
    plane(cmd.Plane[SD8_ATTR_R], v[0]->R + 0.5, v[1]->R + 0.5, v[2]->R + 0.5);
    plane(cmd.Plane[SD8_ATTR_G], v[0]->G + 0.5, v[1]->G + 0.5, v[2]->G + 0.5);
    plane(cmd.Plane[SD8_ATTR_B], v[0]->B + 0.5, v[1]->B + 0.5, v[2]->B + 0.5);
    plane(cmd.Plane[SD8_ATTR_A], v[0]->A + 0.5, v[1]->A + 0.5, v[2]->A + 0.5);
    for (int k = 0; k < SD8_ATTR_COUNT; ++k)
        cmd.Step[k] = SD8ToFixed(cmd.Plane[k][1]);

    // Transparent black on all corners equals the mixed-colour mark, so it takes the general path.
    const bool sameColor = v[0]->Color != 0 && v[0]->Color == v[1]->Color && v[1]->Color == v[2]->Color;
    int shade = 2;
    if (sameColor)
    {
        // Shade 0 is plain white, 1 one flat colour, 2 interpolated colours. The first two need no
        // colour steps, so these are cleared.
        shade = v[0]->Color == 0xFFFFFFFFu ? 0 : 1;
        s.Color = v[0]->Color;
        for (int k = SD8_ATTR_R; k < SD8_ATTR_COUNT; ++k)
            cmd.Step[k] = 0;
    }
    // Every source alpha 255 (opaque texture or none, opaque flat colour): the
    // alpha test passes or fails as a whole and transparency blending copies.
    const bool flatOpaque = sameColor && (v[0]->Color >> 24) == 255;
    const bool diffuseOnly = s.ColorOp == SD8TOP_DISABLE || s.Texels == nullptr;
    const bool modulatedAlpha = s.AlphaOp == SD8TOP_MODULATE &&
                                ((s.AlphaArg1 == SD8TA_TEXTURE && s.AlphaArg2 != SD8TA_TEXTURE) ||
                                 (s.AlphaArg2 == SD8TA_TEXTURE && s.AlphaArg1 != SD8TA_TEXTURE));
    // The texture is not null when it is asked: diffuseOnly is false only if Texels was set from
    // it. The level matters, as opacity is asked of the one chosen above.
    if (flatOpaque && (diffuseOnly || (modulatedAlpha && m_Textures[0]->IsOpaque(level))))
    {
        if (s.AlphaTest)
        {
            // Bit 63 of word 3 is alpha 255. If that fails, no pixel would be drawn, and the
            // command is taken back by lowering the count, which works because it is still the
            // last one.
            if (((s.AlphaPass[3] >> 63) & 1u) == 0)
            {
                --m_CommandCount;
                return;
            }
            s.AlphaTest = 0;
        }
        // With source alpha 255 this blend is source times 1 plus destination times 0, so the
        // destination need not be read.
        if (s.Blend && s.SrcBlend == SD8BLEND_SRCALPHA && s.DestBlend == SD8BLEND_INVSRCALPHA)
            s.Blend = 0;
    }
    cmd.State = s;
    // Comes last, because the choice of span depends on every simplification made to s above.
    cmd.Span = SD8ChooseSpan(s, shade, m_Reference, &cmd.Attributes);
}

namespace
{
// Direct3D's line pixels: the left and the bottom corner of a pixel's diamond
// belong to it, so an end point halfway between two centres goes right in x
// and down in y.
int SnapX(double x) { return static_cast<int>(std::floor(x + 0.5)); }
// A half goes to the lower number here but to the higher one in SnapX: 10.5 gives 10 in y and 11
// in x.
int SnapY(double y) { return static_cast<int>(std::ceil(y - 0.5)); }
} // namespace

void SD8Device::DrawLine(const Vertex& a, const Vertex& b)
{
    const int planes = m_RenderStates[SD8RS_CLIPPING] ? kPlaneCount : 5;
    // The visible part of the line is kept as a range of t from a to b, and each plane can only
    // narrow it.
    double t0 = 0.0, t1 = 1.0;
    for (int p = 0; p < planes; ++p)
    {
        const double da = PlaneDistance(p, a.X, a.Y, a.Z, a.W);
        const double db = PlaneDistance(p, b.X, b.Y, b.Z, b.W);
        if (da < 0 && db < 0)
            return;
        // An end a outside moves the start, an end b outside moves the finish. Distances -1 and 3
        // give a start of 0.25.
        if (da < 0)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0)
            t1 = std::min(t1, da / (da - db));
    }
    // The line leaves the volume at one plane before it enters at another, so none of it is
    // inside.
    if (t0 > t1)
        return;
    // An end that was not cut is used as it is, free of interpolation rounding.
    const Vertex p0 = t0 > 0.0 ? LerpVertex(a, b, t0) : a;
    const Vertex p1 = t1 < 1.0 ? LerpVertex(a, b, t1) : b;
    double x0, y0, x1, y1;
    ToScreen(p0, &x0, &y0);
    ToScreen(p1, &x1, &y1);
    SD8Command& c = NewCommand(SD8_CMD_LINE);
    const SD8Rect clip = Scissor();
    // The bounds are the whole scissor, not the line's own extent. The guard band is wider than
    // the viewport, so the end points may lie outside these bounds.
    c.XMin = clip.left;
    c.YMin = clip.top;
    c.XMax = clip.right;
    c.YMax = clip.bottom;
    c.LX0 = SnapX(x0);
    c.LY0 = SnapY(y0);
    c.LX1 = SnapX(x1);
    c.LY1 = SnapY(y1);
    c.LColor0 = a.Color;
    c.LColor1 = b.Color;
    // Lines and points sample level 0 with the point filter (an approximation;
    // the program draws them untextured).
    c.State = m_PixelState;
    c.LU0 = SD8ToFixed(p0.U * c.State.TexWidth);
    c.LV0 = SD8ToFixed(p0.V * c.State.TexHeight);
    c.LU1 = SD8ToFixed(p1.U * c.State.TexWidth);
    c.LV1 = SD8ToFixed(p1.V * c.State.TexHeight);
    c.LastPixel = m_RenderStates[SD8RS_LASTPIXEL] ? 1 : 0;
}

// A point is one pixel and is kept or dropped whole.
void SD8Device::DrawPoint(const Vertex& a)
{
    // Without clipping only w is tested, since ToScreen divides by it; the scissor test below
    // decides on x and y.
    const int planes = m_RenderStates[SD8RS_CLIPPING] ? kPlaneCount : 1;
    for (int p = 0; p < planes; ++p)
        if (PlaneDistance(p, a.X, a.Y, a.Z, a.W) < 0)
            return;
    double x, y;
    ToScreen(a, &x, &y);
    const int px = SnapX(x), py = SnapY(y);
    const SD8Rect clip = Scissor();
    // Right and bottom are exclusive: in a viewport 640 wide starting at 0, a point at x = 640 is
    // dropped.
    if (px < clip.left || py < clip.top || px >= clip.right || py >= clip.bottom)
        return;
    SD8Command& c = NewCommand(SD8_CMD_POINT);
    c.LX0 = px;
    c.LY0 = py;
    c.LColor0 = a.Color;
    c.State = m_PixelState;
    c.LU0 = SD8ToFixed(a.U * c.State.TexWidth);
    c.LV0 = SD8ToFixed(a.V * c.State.TexHeight);
}
