// The full-window scenery: the game backgrounds with their two-second
// transitions, and the main menu's clouds, backdrop and title.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"

namespace
{
// The fades below scale time by 0.5 and 127.5, which fit only this length. At three seconds, p
// would reach 1.5 and the alpha would overflow its byte.
constexpr float kTransitionSeconds = 2.0f;
const GVColor kWhite(255, 255, 255, 255);

// The empty mask name skips the alpha step. The texture enters no cache, so the world must free it
// through Texture_Delete.
GVIRenderTexture* MakeBackground(const std::string& fileName)
{
    return KVRGameWorld::Texture_Create(fileName, "", GV_TEXTURE_PARAMS_REPEAT);
}
}

// Only starts a transition; Background_Update finishes it. A request made while one is running is
// dropped, not queued.
void KVRGameWorld::Background_Change()
{
    if (backgroundChanging == 1 || backgroundNames.size() < 2)
        return;
    int next = backgroundIndex + 1;
    if (next >= static_cast<int>(backgroundNames.size()))
        next = 0;
    GVIRenderTexture* incoming = MakeBackground(backgroundNames[static_cast<size_t>(next)]);
    if (!incoming)
    {
        // Keeping the index means the next change tries the same picture again.
        GetLog()->Warning("Can't change the background: %s did not load.",
                          backgroundNames[static_cast<size_t>(next)].c_str());
        return;
    }
    backgroundIndex = next;
    backgroundChanging = 1;
    nextBackgroundTexture = incoming;

    // The cast truncates, so 2.7 gives type 2. A result of exactly 3.0 would fail the range check
    // and become a dissolve.
    transitionType = static_cast<int>(g_pMath->Random(3.0f));
    if (transitionType < 0 || transitionType > 2)
    {
        GetLog()->Warning("Change background type is out of range. Setting to default DISSOLVE type.");
        transitionType = 0;
    }
    transitionTime = 0.0f;
    // Twice, so that the time spent loading never reaches a frame's delta.
    frameTimer.Update();
    frameTimer.Update();
}

void KVRGameWorld::Background_Update()
{
    if (backgroundChanging != 1)
        return;
    transitionTime += frameTimer.GetDelta();
    if (transitionTime < kTransitionSeconds)
        return;
    // The old texture goes first, while its pointer is still held. Clearing the incoming pointer
    // afterwards leaves the texture with a single owner, so the next change can't free it twice.
    Texture_Delete(backgroundTexture);
    backgroundTexture = nextBackgroundTexture;
    nextBackgroundTexture = nullptr;
    backgroundChanging = 0;
    transitionTime = 0.0f;
}

void KVRGameWorld::Background_Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    if (!backgroundTexture)
    {
        // One failed load sets the flag, which stops this path from reading the file and logging
        // the error again at every frame.
        if (backgroundNames.empty() || backgroundUnavailable)
            return;
        backgroundTexture = MakeBackground(backgroundNames[0]);
        backgroundIndex = 0;
        if (!backgroundTexture)
        {
            GetLog()->Error("Can't make the background %s.", backgroundNames[0].c_str());
            backgroundUnavailable = 1;
            return;
        }
    }
    const int width = ScreenWidth();
    const int height = ScreenHeight();
    if (backgroundChanging != 1 || !nextBackgroundTexture)
    {
        render->DrawTexturedRect(backgroundTexture, 0, 0, width, height, -0.9f);
        return;
    }

    // Runs from 0 towards 1: one second in, p is 0.5 and the alpha 127.
    const float p = transitionTime * 0.5f;
    render->SetColor(kWhite);
    // The old picture is drawn whole and opaque first, as the incoming one is translucent and may
    // cover only part of the window.
    render->DrawTexturedRect(backgroundTexture, 0, 0, width, height, -0.9f);
    switch (transitionType)
    {
    case 1:
    {
        render->SetColor(GVColor(255, 255, 255, static_cast<uint8_t>(static_cast<int>(p * 255.0f))));
        // The u range grows with the rectangle, so the picture is uncovered, not stretched. At p
        // 0.25 in a 1024 wide window, the first 256 pixels show the first quarter.
        const float uv[4] = {0.0f, 0.0f, p, 1.0f};
        render->DrawTexturedRectUV(nextBackgroundTexture, 0, 0, static_cast<int>(static_cast<float>(width) * p),
                                   height, uv, -0.9f);
        break;
    }
    case 2:
    {
        render->SetColor(GVColor(255, 255, 255, static_cast<uint8_t>(static_cast<int>(p * 255.0f))));
        // The same uncovering along the height, starting from the y = 0 edge.
        const float uv[4] = {0.0f, 0.0f, 1.0f, p};
        render->DrawTexturedRectUV(nextBackgroundTexture, 0, 0, width,
                                   static_cast<int>(static_cast<float>(height) * p), uv, -0.9f);
        break;
    }
    default:
        render->SetColor(GVColor(255, 255, 255, static_cast<uint8_t>(static_cast<int>(transitionTime * 127.5f))));
        render->DrawTexturedRect(nextBackgroundTexture, 0, 0, width, height, -0.9f);
        break;
    }
    // The plain draw above sets no colour, so a leftover alpha would carry into it.
    render->SetColor(kWhite);
}

void KVRGameWorld::Menu_RenderBack()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    const int width = ScreenWidth();
    const int height = ScreenHeight();
    if (menuCloudsTexture)
    {
        // The range stays one picture wide while it slides: an offset of 0.25 samples 0.25 to
        // 1.25, which relies on the texture repeating.
        const float uv[4] = {menuCloudsOffset, 0.0f, menuCloudsOffset + 1.0f, 1.0f};
        render->DrawTexturedRectUV(menuCloudsTexture, 0, ScreenScaleY(364), width, height, uv, 0.0f);
    }
    if (menuBackTexture)
        render->DrawTexturedRect(menuBackTexture, 0, 0, width, height, 0.0f);
}

void KVRGameWorld::Menu_RenderTitle()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render || !menuTitleTexture)
        return;
    const int x0 = ScreenScaleX(125);
    const int y0 = ScreenScaleY(630);
    const int dx = ScreenScaleX(270);
    const int w = ScreenScaleX(512);
    const int h = ScreenScaleY(128);
    render->SetColor(kWhite);
    // v 0.5 to 1 is the picture's top half as seen (row 0 is its bottom).
    const float first[4] = {0.0f, 0.5f, 1.0f, 1.0f};
    render->DrawTexturedRectUV(menuTitleTexture, x0, y0, x0 + w, y0 + h, first, 0.0f);
    const float second[4] = {0.0f, 0.0f, 1.0f, 0.5f};
    // The other half of the picture, shifted by 270 units against a width of 512, so it overlaps
    // the first piece and is drawn over it.
    render->DrawTexturedRectUV(menuTitleTexture, x0 + dx, y0, x0 + dx + w, y0 + h, second, 0.0f);
}
