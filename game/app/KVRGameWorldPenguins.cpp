// The penguins at the top right of the game screen (the Quest lives) with
// their idle, dance and fly-away animations, and the frozen creature of the
// Quest location in its breaking ice cube beside the board.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{
struct PenguinStart
{
    const char* key;
    int x;
    int y;
    int size;
    // The first idle pause is 10 s plus up to this many.
    float idleSpread;
};

// Listed in drawing order: the two small ones stand in front of the big one,
// and the last of the list is the first to fly away.
constexpr PenguinStart kPenguins[] = {
    {"KVR_PENGUIN1_TEX", 810, 585, 177, 3.0f},
    {"KVR_PENGUIN2_TEX", 775, 585, 135, 5.0f},
    {"KVR_PENGUIN3_TEX", 885, 585, 135, 7.0f},
};

enum Animation : int32_t
{
    kIdle = 0,
    kBlink = 1,
    kFidget = 2,
    kDance = 3,
};

constexpr float kBlinkSeconds = 0.7f;
constexpr float kFidgetStep = 0.2f;
constexpr float kDanceStep = 0.12f;
constexpr std::array<int32_t, 12> kFidgetFrames = {0, 5, 8, 6, 7, 6, 8, 6, 7, 6, 8, 5};
constexpr std::array<int32_t, 21> kDanceFrames = {0, 1, 2, 9, 3, 9, 2, 1, 2, 9, 3, 9, 2, 1, 2, 9, 3, 9, 2, 1, 0};
// A flying penguin is dropped this far below the bottom edge.
constexpr float kFlyingBottom = -200.0f;

float Random(float max)
{
    return g_pMath->Random(max);
}

void GoIdle(KVRPenguin& penguin)
{
    penguin.frame = 0;
    penguin.idleTimer = 7.0f + Random(5.0f);
    penguin.animation = kIdle;
}

// One step of a frame sequence at most per frame, so a long frame does not
// skip pictures; the sequence's end sends the penguin back to idle.
template <size_t N>
void Play(KVRPenguin& penguin, float stepSeconds, const std::array<int32_t, N>& frames)
{
    if (penguin.frameClock >= stepSeconds)
    {
        penguin.frameClock -= stepSeconds;
        ++penguin.step;
    }
    if (penguin.step >= static_cast<int32_t>(N))
        GoIdle(penguin);
    else
        penguin.frame = frames[static_cast<size_t>(std::max(penguin.step, 0))];
}

void Animate(KVRPenguin& penguin, float dt)
{
    if (penguin.animation == kIdle)
    {
        penguin.idleTimer -= dt;
        if (penguin.idleTimer > 0.0f)
            return;
        penguin.frameClock = 0.0f;
        penguin.step = 0;
        const float r = Random(1.0f);
        penguin.animation = r > 0.0f && r < 0.75f ? kBlink : kFidget;
        return;
    }
    penguin.frameClock += dt;
    switch (penguin.animation)
    {
    case kBlink:
        if (penguin.frameClock <= kBlinkSeconds)
            penguin.frame = 4;
        else
            GoIdle(penguin);
        break;
    case kFidget: Play(penguin, kFidgetStep, kFidgetFrames); break;
    case kDance: Play(penguin, kDanceStep, kDanceFrames); break;
    default: GoIdle(penguin); break;
    }
}

// Frame f of a 4 x 4 sheet: column f mod 4, row f div 4 from the top (v grows
// upward): s1, t1, s2, t2.
std::array<float, 4> FrameUV(int frame)
{
    const int f = std::clamp(frame, 0, 15);
    const float column = static_cast<float>(f % 4);
    const float row = static_cast<float>(f / 4);
    return {column / 4.0f, 1.0f - (row + 1.0f) / 4.0f, (column + 1.0f) / 4.0f, 1.0f - row / 4.0f};
}

GVIRenderTexture* Find(const std::map<std::string, GVIRenderTexture*>& cache, const std::string& key)
{
    const auto it = cache.find(key);
    return it == cache.end() ? nullptr : it->second;
}

void DrawFrame(GVIRenderSystem& render, GVIRenderTexture* texture, int x, int y, int width, int height, int frame)
{
    if (!texture)
        return;
    const std::array<float, 4> uv = FrameUV(frame);
    render.SetTexture(texture);
    render.DrawTexturedRectUV(texture, x, y, x + width, y + height, uv.data(), 0.0f);
}

void DrawWhole(GVIRenderSystem& render, GVIRenderTexture* texture, int x1, int y1, int x2, int y2)
{
    if (!texture)
        return;
    render.SetTexture(texture);
    render.DrawTexturedRect(texture, x1, y1, x2, y2, 0.0f);
}
}

void KVRGameWorld::Penguin_Create(int count)
{
    if (count <= 0)
        return;
    penguins.clear();
    flyingSprites.clear();
    const int made = std::min(count, static_cast<int>(std::size(kPenguins)));
    for (int i = 0; i < made; ++i)
    {
        const PenguinStart& start = kPenguins[i];
        KVRPenguin penguin;
        penguin.x = ScreenScaleX(start.x);
        penguin.y = ScreenScaleY(start.y);
        penguin.textureKey = start.key;
        penguin.width = ScreenScaleX(start.size);
        penguin.height = ScreenScaleY(start.size);
        penguin.idleTimer = 10.0f + Random(start.idleSpread);
        penguins.push_back(penguin);
    }
}

void KVRGameWorld::Penguins_Update()
{
    const float dt = frameTimer.GetDelta();
    for (KVRPenguin& penguin : penguins)
        Animate(penguin, dt);
    for (auto it = flyingSprites.begin(); it != flyingSprites.end();)
    {
        if (it->y < kFlyingBottom)
        {
            it = flyingSprites.erase(it);
            continue;
        }
        it->velocityX += it->accelerationX * dt;
        it->velocityY += it->accelerationY * dt;
        it->x += it->velocityX * dt;
        it->y += it->velocityY * dt;
        ++it;
    }
}

void KVRGameWorld::Penguins_PlayLevelComplete()
{
    for (KVRPenguin& penguin : penguins)
    {
        penguin.idleTimer = 0.0f;
        // Each starts within two seconds, so they do not dance in step.
        penguin.frameClock = -2.0f * Random(1.0f);
        penguin.step = 0;
        penguin.animation = kDance;
    }
}

int KVRGameWorld::Penguin_FlyAway()
{
    // The last penguin never leaves: without it the game is over.
    if (penguins.size() <= 1)
        return 0;
    const KVRPenguin& penguin = penguins.back();
    KVRFlyingSprite flying;
    flying.x = static_cast<float>(penguin.x);
    flying.y = static_cast<float>(penguin.y);
    flying.textureKey = penguin.textureKey;
    flying.width = penguin.width;
    flying.height = penguin.height;
    flying.velocityX = -150.0f - Random(50.0f);
    flying.velocityY = 20.0f + Random(50.0f);
    flying.accelerationX = 0.0f;
    flying.accelerationY = -50.0f - Random(350.0f);
    flyingSprites.push_back(flying);
    penguins.pop_back();
    return 1;
}

void KVRGameWorld::Penguins_Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    render->SetColor(GVColor(255, 255, 255, 255));
    for (const KVRPenguin& penguin : penguins)
        DrawFrame(*render, Find(texturesKept, penguin.textureKey), penguin.x, penguin.y, penguin.width,
                  penguin.height, penguin.frame);
    for (const KVRFlyingSprite& flying : flyingSprites)
        DrawFrame(*render, Find(texturesKept, flying.textureKey), static_cast<int>(flying.x),
                  static_cast<int>(flying.y), flying.width, flying.height, 0);
}

void KVRGameWorld::Personages_Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (gameMode != KVR_MODE_QUEST || !render)
        return;
    const int x1 = bannerX;
    const int y1 = bannerY;
    const int x2 = bannerX + ScreenScaleX(256);
    const int y2 = bannerY + ScreenScaleY(256);
    if (questLocation >= 1 && questLocation <= 10)
        if (GVIRenderTexture* creature =
                Find(texturesDialog, "KVR_ICECUBEPERS" + std::to_string(questLocation) + "_TEX"))
        {
            // A narrow picture is a tall creature: it keeps its height and is
            // not stretched sideways.
            const int inset = creature->GetWidth() == 128 ? ScreenScaleX(64) : 0;
            DrawWhole(*render, creature, x1 + inset, y1, x2 - inset, y2);
        }
    if (questStage >= 1 && questStage <= 5)
        DrawWhole(*render, Find(texturesDialog, "KVR_ICECUBE" + std::to_string(questStage) + "_TEX"), x1, y1, x2,
                  y2);
    if (iceCubeEffect)
        iceCubeEffect->Render();
}
