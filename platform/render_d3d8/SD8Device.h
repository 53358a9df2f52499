#pragma once

#include "platform/render_d3d8/SD8FrameJob.h"
#include "platform/render_d3d8/SD8Raster.h"
#include "platform/render_d3d8/SD8ShortTurns.h"
#include "platform/render_d3d8/SD8Types.h"

#include <string>
#include <vector>

class SD8Texture;
struct SDL_Surface;
struct SDL_Rect;

// The software Direct3D 8 device: transforms, clipping, culling and
// rasterisation into a back buffer of its own, presented into the SDL window
// of its present parameters with SDL_UpdateWindowSurface.
//
// Draws are recorded during the scene and rasterised by the worker threads in
// horizontal bands, each band drawn by one thread in command order, so the
// pixels are the same whatever the number of workers. The caller's thread
// draws the bands that no worker has taken when it comes to wait for them.
//
// Presenting is overlapped with drawing: Present hands the frame's draws to
// the workers and returns; the frame reaches the window on the caller's thread
// at the next Present, while the workers draw the frame after it (each band
// is copied into the window before it is drawn over), or earlier, at the
// first device call after the workers are done. So a frame presented is on
// screen before the frame after the next one begins, and no pixel of the window
// ever comes from a later frame than the one shown. Whatever needs the back
// buffer or a texture at rest (LockRect, UnlockRect, a texture's end, Reset,
// ReadBackBuffer, Flush) first waits for the workers and shows a frame still
// on its way.
//
// What it leaves out: there are no lights (vertex colours are used as they are
// whatever SD8RS_LIGHTING says), no depth or stencil buffer (so depth states
// change nothing), no antialiased edges, and only texture stage 0 is drawn.
//
// Lost device: in full screen the device is lost while its window is
// minimised or hidden; once the window is back TestCooperativeLevel reports
// SD8ERR_DEVICENOTRESET until Reset.
class SD8Device
{
public:
    unsigned AddRef();
    unsigned Release();

    SD8Result TestCooperativeLevel();
    // Rebuilds the back buffer, windowed at the window's current size (the
    // parameters' size without a window), in full screen at the parameters'
    // size, and puts every state back to its default.
    SD8Result Reset(SD8PresentParameters* parameters);
    SD8Result Present(const SD8Rect* source, const SD8Rect* dest, SDL_Window* window, const void* dirty);
    SD8Result GetDisplayMode(SD8DisplayMode* mode);
    // A full-screen device switches the display to the mode of its back
    // buffer when the display has one of exactly that size; otherwise (false)
    // the display keeps its mode and the back buffer is presented at the
    // centre of the window, on black where the window is larger (the
    // application's window covers such a display).
    bool HoldsTheDisplay() const { return m_HoldsDisplay; }
    // Why a full-screen device does not hold the display although the display
    // has a mode of its size: SDL's own words for the switch it refused.
    // Empty when it holds the display, or when the display has no such mode.
    const std::string& DisplayError() const { return m_DisplayError; }

    SD8Result CreateTexture(unsigned width, unsigned height, unsigned levels, uint32_t usage, SD8Format format,
                            SD8Pool pool, SD8Texture** texture);

    SD8Result BeginScene();
    SD8Result EndScene();
    SD8Result Clear(unsigned count, const SD8Rect* rects, uint32_t flags, SD8Color color, float z,
                    uint32_t stencil);

    SD8Result SetTransform(SD8TransformState state, const SD8Matrix* matrix);
    SD8Result GetTransform(SD8TransformState state, SD8Matrix* matrix);
    SD8Result SetViewport(const SD8Viewport* viewport);
    SD8Result GetViewport(SD8Viewport* viewport);
    SD8Result SetRenderState(SD8RenderStateType state, uint32_t value);
    SD8Result GetRenderState(SD8RenderStateType state, uint32_t* value);
    SD8Result SetTexture(unsigned stage, SD8Texture* texture);
    // The bound texture, without a reference of its own (unlike Direct3D).
    SD8Texture* GetTexture(unsigned stage) const { return stage < kStages ? m_Textures[stage] : nullptr; }
    SD8Result SetTextureStageState(unsigned stage, SD8TextureStageStateType type, uint32_t value);
    SD8Result GetTextureStageState(unsigned stage, SD8TextureStageStateType type, uint32_t* value);
    SD8Result SetVertexShader(uint32_t fvf);
    SD8Result DrawPrimitiveUP(SD8PrimitiveType type, unsigned primitiveCount, const void* vertices,
                              unsigned stride);

    // The device's own controls, not Direct3D's.
    // Raster threads beside the caller's, all woken for every frame: 0 (the
    // default) chooses one per core the process may use, but one.
    void SetWorkerCount(int count);
    int GetWorkerCount() const;
    // Textures made on the device and not yet released.
    size_t GetLiveTextureCount() const { return m_LiveTextures.size(); }
    // Draws every triangle through the scalar reference span (tests compare).
    void SetReferenceRasterizer(bool on) { m_Reference = on; }
    // Off: Present draws the frame and shows it before it returns (on by default).
    void SetOverlappedPresent(bool on);
    // One present in `oneIn` draws and shows its frame; the others drop what
    // was recorded since the last, and the window keeps the frame it shows.
    // 1, the default, draws every frame. For runs that judge no picture, or
    // only the frames they look at (ShowLastPresent).
    void SetPresentsDrawn(int oneIn);
    // The next present draws its frame, whatever SetPresentsDrawn says.
    void DrawNextPresent() { m_PresentsDropped = m_PresentsDrawn - 1; }
    // The window shows the frame presented last: one that was dropped is
    // drawn now, as long as nothing was drawn since (until the next scene
    // begins or a texture changes), and one on its way is finished.
    void ShowLastPresent();
    // Finishes the drawing, shows a presented frame still on its way to the
    // window and rasterises what is recorded since.
    void Flush();
    // The back buffer after a Flush: 0xFFRRGGBB pixels, rows from the top.
    const uint32_t* ReadBackBuffer(int* width, int* height, int* pitchPixels);

private:
    friend class SD8Direct3D;
    friend class SD8Texture;
    SD8Device(SDL_Window* focusWindow, const SD8PresentParameters& parameters);
    ~SD8Device();

    struct Vertex
    {
        double X, Y, Z, W;  // clip space
        double U, V;        // texture coordinates
        double R, G, B, A;  // 0..255
        uint32_t Color;
    };

    // State and resources.
    void ForgetTexture(SD8Texture* texture);
    void BuildBackBuffer(unsigned width, unsigned height);
    void SetDefaultStates();
    SDL_Window* Window() const;
    bool WindowAway() const;
    bool TakeTheDisplay();

    // The frame's way to the window.
    // The workers are idle: the back buffer goes to the window now.
    SD8Result ShowBackBuffer(SDL_Window* window);
    SD8Result ShowPendingFrame();
    // Shows a pending frame once the workers have drawn it, without waiting.
    void ShowIfReady();
    // Whether the window's pixels are the back buffer's layout and hold it
    // whole where it goes, so that rows are copied as they are.
    bool CopiesDirectly(const SDL_Surface* surface) const;
    // Where the back buffer goes in the window's pixels: the whole window for
    // a windowed device; for a full-screen one its own size at the window's
    // centre, which is the whole window when the display took its mode.
    SDL_Rect PictureIn(const SDL_Surface* surface) const;
    // A full-screen picture smaller than its window stands on black: the
    // surround is filled once for each window surface; true when it was now.
    bool DrawBorders(SDL_Surface* surface);
    // Shows the surface: the picture alone unless the whole changed.
    bool UpdateWindow(SDL_Window* window, const SDL_Surface* surface, bool whole);
    // Hands the workers the commands to draw into the back buffer and, with
    // a window, the back buffer to copy into it first.
    void StartJob(const SD8Command* commands, size_t count, SDL_Surface* window);

    // The draws' transform and set-up into commands.
    void ResolvePixelState();
    void TransformVertices(const uint8_t* data, unsigned count, unsigned stride);
    void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void SetupTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void DrawLine(const Vertex& a, const Vertex& b);
    void DrawPoint(const Vertex& a);
    void ToScreen(const Vertex& v, double* x, double* y) const;
    // The pixels a draw or clear may touch: the viewport, cut to the back buffer.
    SD8Rect Scissor() const;
    SD8Command& NewCommand(SD8CommandKind kind);

    unsigned m_RefCount = 1;
    SDL_Window* m_FocusWindow;
    SD8PresentParameters m_Parameters;
    bool m_Lost = false;
    bool m_InScene = false;
    bool m_HoldsDisplay = false;
    std::string m_DisplayError;

    std::vector<uint32_t> m_BackBuffer;
    int m_Width = 0;
    int m_Height = 0;
    SDL_Surface* m_BackSurface = nullptr; // wraps m_BackBuffer for the blit

    SD8Matrix m_Transforms[SD8TS_COUNT];
    SD8Matrix m_Combined;
    bool m_CombinedDirty = true;
    SD8Viewport m_Viewport;
    uint32_t m_RenderStates[SD8RS_COUNT] = {};
    static constexpr unsigned kStages = 8;
    uint32_t m_StageStates[kStages][SD8TSS_COUNT] = {};
    SD8Texture* m_Textures[kStages] = {};
    uint32_t m_FVF = 0;

    SD8PixelState m_PixelState;
    bool m_PixelStateDirty = true;
    bool m_Reference = false;

    std::vector<Vertex> m_Vertices;          // scratch of one draw
    std::vector<Vertex> m_ClipA, m_ClipB;    // scratch of the clipper
    std::vector<SD8Command> m_Commands;      // recorded since the last hand-over
    size_t m_CommandCount = 0;
    std::vector<SD8Command> m_Drawing;       // handed to the workers by Present
    SD8ShortTurns m_Turns;                   // of the thread that made the device, which presents
    SD8FrameJob m_Frame;                     // the workers and the job they run
    bool m_Overlapped = true;
    int m_PresentsDrawn = 1;                 // one present in this many draws its frame
    int m_PresentsDropped = 0;               // since the last that drew
    std::vector<SD8Command> m_Dropped;       // the draws of the last present dropped,
    size_t m_DroppedCount = 0;               // while m_DroppedKept
    bool m_DroppedKept = false;
    bool m_FramePending = false;             // presented, drawn or being drawn, not yet shown
    SDL_Window* m_PendingWindow = nullptr;
    const SDL_Surface* m_BorderedSurface = nullptr; // the window surface whose surround is black
    int m_BorderedWidth = 0;
    int m_BorderedHeight = 0;
    std::vector<SD8Texture*> m_LiveTextures;
};
