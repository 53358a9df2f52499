/*
 * Implements the fixture for control tests: it sets up the world's timer and a sound, moves time
 * on, scales the interface and picks recorded draw calls apart. A test usually attaches a control,
 * draws it through RenderRects and compares the returned calls using CellOf and RectOf. Textures
 * are matched by pointer, so a skin has to be in a cache before its rectangles can be asked for.
 */
#include "tests/game/controls/ControlsTestKit.h"

#include "engine/gui/GVGUIButton.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/render/GVIRenderTexture.h"

#include <cmath>

ControlsTest::ControlsTest() : data(KELVARA_DATA_DIR)
{
    world->frameTimer.Start();
    sound->LoadSample("timer.wav", "SND_TIMER");
}

ControlsTest::~ControlsTest()
{
    // Windows go before the world they read; then the textures the caches own.
    gui.Release();
    ReleaseWorldCaches(world.World());
}

// The caches hold plain pointers, so the textures are released and deleted first and the maps
// cleared after, which leaves no dangling entry behind.
void ReleaseWorldCaches(KVRGameWorld& world)
{
    for (auto* cache : {&world.texturesDialog, &world.texturesKept})
    {
        for (auto& entry : *cache)
        {
            entry.second->Release();
            delete entry.second;
        }
        cache->clear();
    }
}

void ControlsTest::SetUp()
{
    // GTEST_SKIP leaves this function only. A derived SetUp that calls it has to check IsSkipped
    // before going on.
    if (!data.Ok())
        GTEST_SKIP() << "no generated data in " << data.Folder() << " (build the default preset first)";
}

void SetButtonLook(GVGUIButton& button, bool hovered, bool pressed, bool enabled)
{
    // The button is enabled for the events and gets its requested state at the end, so
    // combinations such as pressed and disabled can be made. Leaving comes after the press for the
    // same reason.
    button.SetEnabled(1);
    // Entering first: an entry with the mouse button up drops a held press.
    button.OnMouseEnter(0, 0);
    if (pressed)
        button.OnLButtonDown(0, 0);
    if (!hovered)
        button.OnMouseLeave(0, 0);
    button.SetEnabled(enabled ? 1 : 0);
}

void ControlsTest::Frame(uint32_t ms)
{
    clock.AdvanceMs(ms);
    world->frameTimer.Update();
}

void ControlsTest::UseScreen(int width, int height)
{
    settings.Width = width;
    settings.Height = height;
    // The width alone decides. At 800 x 600 the factors are 800 / 1024 and 600 / 768, both
    // 0.78125; at 1280 x 600 they stay 1.
    const bool narrow = width < 1024;
    world->uiScaleX = narrow ? static_cast<float>(width) * (1.0f / 1024.0f) : 1.0f;
    world->uiScaleY = narrow ? static_cast<float>(height) * (1.0f / 768.0f) : 1.0f;
    world->uiScaleFont = narrow ? static_cast<float>(width) * (1.0f / 1024.0f) : 1.0f;
}

std::vector<RecordingRenderSystem::Call> ControlsTest::RenderRects(GVGUIWindow& window, GVIRenderTexture* texture)
{
    render.ClearCalls();
    window.Render();
    return RectsWith(texture);
}

std::vector<RecordingRenderSystem::Call> ControlsTest::RenderRects(GVGUIWindow& window, int kept, const std::string& key)
{
    render.ClearCalls();
    window.Render();
    return RectsWith(Cached(kept, key));
}

std::vector<RecordingRenderSystem::Call> ControlsTest::RectsWith(GVIRenderTexture* texture) const
{
    std::vector<RecordingRenderSystem::Call> rects;
    for (const RecordingRenderSystem::Call& call : render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV))
        if (call.Texture == texture)
            rects.push_back(call);
    return rects;
}

GVIRenderTexture* ControlsTest::Cached(int kept, const std::string& key)
{
    // Uses find rather than the index operator, which would add an empty entry for an unknown key.
    const auto& cache = kept ? world.World().texturesKept : world.World().texturesDialog;
    const auto entry = cache.find(key);
    return entry != cache.end() ? entry->second : nullptr;
}

KVRSkinCell ControlsTest::CellOf(const RecordingRenderSystem::Call& call)
{
    return KVRSkinCell(call.Floats[0], call.Floats[1], call.Floats[2], call.Floats[3]);
}

std::vector<int> ControlsTest::RectOf(const RecordingRenderSystem::Call& call)
{
    // The call must carry at least four integers; the first four are the rectangle.
    return std::vector<int>(call.Ints.begin(), call.Ints.begin() + 4);
}

::testing::AssertionResult SameCell(const KVRSkinCell& expected, const KVRSkinCell& actual)
{
    for (int i = 0; i < 4; ++i)
        if (std::fabs(expected.uv[i] - actual.uv[i]) > 1e-5f)
            return ::testing::AssertionFailure()
                   << "expected {" << expected.uv[0] << ", " << expected.uv[1] << ", " << expected.uv[2] << ", "
                   << expected.uv[3] << "}, drawn {" << actual.uv[0] << ", " << actual.uv[1] << ", "
                   << actual.uv[2] << ", " << actual.uv[3] << "}";
    return ::testing::AssertionSuccess();
}

int ControlsTest::TextWidth(const std::string& font, const std::string& text, int height)
{
    return GVGUIDraw::TextWidth(fonts.GetFont(font), height, text);
}
