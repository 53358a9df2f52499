// The game's own cursor: a 16-frame animation from one 4 x 4 sheet, drawn
// wherever the GUI manager draws its cursor.
#include "game/app/KVRGameWorldCursor.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"

#include <array>

int32_t cursorFrame = 0;
float cursorClock = 0.0f;

namespace
{
constexpr float kFrameSeconds = 0.1f;
constexpr int kFrameCount = 16;

// Frame i in column i mod 4 and row i div 4 counted from the top of the
// sheet (v grows upward): s1, t1, s2, t2.
constexpr std::array<std::array<float, 4>, kFrameCount> MakeFrameTable()
{
    std::array<std::array<float, 4>, kFrameCount> table{};
    for (int i = 0; i < kFrameCount; ++i)
    {
        const int c = i % 4;
        const int r = i / 4;
        table[static_cast<size_t>(i)] = {static_cast<float>(c) / 4.0f, static_cast<float>(3 - r) / 4.0f,
                                         static_cast<float>(c + 1) / 4.0f, static_cast<float>(4 - r) / 4.0f};
    }
    return table;
}

constexpr std::array<std::array<float, 4>, kFrameCount> kCursorFrames = MakeFrameTable();
}

void Cursor_Draw()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    if (!g_World || !gui || !render)
        return;
    const GVPoint at = gui->GetMousePos();
    const int h = static_cast<int>(24.0f * g_World->uiScaleY);
    const int w = static_cast<int>(24.0f * g_World->uiScaleX);

    // At most one step per call: a long frame's excess is worked off one
    // step per call.
    cursorClock += g_World->frameTimer.GetDelta();
    if (cursorClock > kFrameSeconds)
    {
        cursorClock -= kFrameSeconds;
        cursorFrame = (cursorFrame + 1) % kFrameCount;
    }

    // find, never operator[]: a missing texture must not become an empty entry.
    const auto texture = g_World->texturesKept.find("KVR_CURSOR_TEX");
    if (texture == g_World->texturesKept.end())
        return;
    render->SetTexture(texture->second);
    render->SetColor(GVColor(255, 255, 255, 255));
    const auto& uv = kCursorFrames[static_cast<size_t>(cursorFrame)];
    // The hot spot is the cell's top-left corner.
    render->DrawTexturedRectUV(texture->second, at.x, at.y - h, at.x + w, at.y, uv.data(), 0.0f);
}
