// Trophies: the award test the board and the Logic solved dialog call, and the
// pop-up that interrupts the game until a click leads into the achievements
// room, which records the trophy.
#include "game/app/KVRGameWorldTrophies.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"

#include <cmath>
#include <cstdio>

const std::array<std::string, KVR_TROPHY_COUNT> g_TrophyTexts = {
    "3 GROUPS OF THE SAME TYPE WERE EXPLODED AT ONCE.",
    "3 LOCKS WERE DESTROYED AT ONCE.",
    "3 GROUPS WERE DESTROYED AT ONCE.",
    "4 GROUPS WERE DESTROYED AT ONCE.",
    "YOU COMPLETED 3 LEVELS WITHOUT A WRONG MOVE.",
    "1 MILLION OF CRYSTALS WERE DESTROYED.",
    "ALL CREATURES SAVED IN QUEST MODE.",
    "YOU HAVE COMPLETED HALF OF THE GAME.",
    "NO HINTS WERE USED DURING THE GAME.",
    "7 GROUPS OF CRYSTALS WERE DESTROYED IN ONE MOVE.",
    "8 GROUPS OF CRYSTALS WERE DESTROYED IN ONE MOVE.",
    "LOGIC MODE COMPLETED.",
    "YOU HAVE COMPLETED ALL OF THE TEN LEVELS IN LOGIC MODE.",
    "YOU HAVE REACHED LEVEL 10 IN LOGIC MODE.",
    "10 000 CRYSTALS WERE DESTROYED.",
    "YOU HAVE DESTROYED 100 000 CRYSTALS.",
};

namespace
{
constexpr int kTrophyCount = KVR_TROPHY_COUNT;
// Until the board's level clock reaches this, only the level-end trophies can
// be won in Quest and Relax: the crystals of a level's first cascade are no
// achievement of the player's.
constexpr float kLevelClockGate = 5.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// The dialogs of the game under which a pending pop-up waits: drawn over them it
// would hide their buttons, and its click would reach them.
const char* const kHoldingDialogs[] = {"DLG_INGAMEMENU", "DLG_OPTIONS", "DLG_INFORMATION", "DLG_GAMESAVED",
                                       "DLG_HELP"};

bool AwardedAnyTime(int index)
{
    return index == KVR_TROPHY_CLEAN_LEVELS || index == KVR_TROPHY_ALL_CREATURES || index == KVR_TROPHY_HALF_THE_GAME ||
           index == KVR_TROPHY_NO_HINTS;
}

float Sine(float degrees)
{
    return g_pMath->Sin(degrees * kDegreesToRadians);
}

float Cosine(float degrees)
{
    return g_pMath->Cos(degrees * kDegreesToRadians);
}

GVIRenderTexture* DialogTexture(KVRGameWorld& world, const char* key)
{
    const auto it = world.texturesDialog.find(key);
    return it == world.texturesDialog.end() ? nullptr : it->second;
}

GVGUIFont* Font(const char* name)
{
    GVFontManager* fonts = GetFontManager();
    return fonts && fonts->HasFont(name) ? fonts->GetFont(name) : nullptr;
}

// One line of the pop-up in white at the height, centred on cx (by the integer
// half of its width) and moved sideways by sway; the font keeps its own height.
void DrawCentredLine(GVIRenderSystem& render, const char* fontName, int height, int cx, float y, float sway,
                     const char* text)
{
    GVGUIFont* font = Font(fontName);
    if (!font)
        return;
    render.SetTexture(font->GetTexture());
    const int savedHeight = font->GetHeight();
    font->SetHeight(height);
    render.SetColor(GVColor(255, 255, 255, 255));
    font->Draw(static_cast<float>(cx - font->GetTextWidth(text) / 2) + sway, y, "%s", text);
    font->SetHeight(savedHeight);
}
}

int KVRGameWorld::Trophy_IsShown()
{
    return trophyShowing && trophyTimer >= 0.0f;
}

int KVRGameWorld::Trophy_IsHeld()
{
    if (!trophyShowing)
        return 0;
    for (const char* id : kHoldingDialogs)
        if (Dialog_IsOpen(id))
            return 1;
    return 0;
}

void KVRGameWorld::Trophy_GetStart(int index)
{
    // The room writes the record of trophyIndex, so no other index may start.
    if (index < 0 || index >= kTrophyCount || trophyShowing)
        return;
    // What happens on an edited board is no achievement of the player's.
    if (g_LevelEditorMode)
        return;
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile || profile->trophies[index].earned)
        return;
    const float levelClock = field ? field->levelTime : 0.0f;
    if (!AwardedAnyTime(index) && gameMode != KVR_MODE_LOGIC && levelClock < kLevelClockGate)
        return;
    KVRSavedGame* slot = gameMode == KVR_MODE_QUEST   ? &profile->questSave
                        : gameMode == KVR_MODE_RELAX ? &profile->relaxSave
                                                     : nullptr;
    if (slot)
    {
        if (slot->trophyAwarded)
            return;
        slot->trophyAwarded = 1;
    }

    trophyShowing = 1;
    trophyTimer = -0.5f;
    trophyIndex = index;
    Texture_LoadAlpha(0, Trophy_Picture(index), "KVR_TROPHY_TEX_SHOWGETTING", GV_TEXTURE_PARAMS_REPEAT);
    Texture_LoadAlpha(0, "gui\\trophy\\trophy_newtext", "KVR_TROPHY_TEX_NEWTEXT", GV_TEXTURE_PARAMS_REPEAT);

    KVRFieldEffects::Delete(trophyEffect);
    trophyEffect = KVRFieldEffects::Take("PS_TROPHY_GAME");
    if (!trophyEffect)
        GetLog()->Error("%s", "Can't load particle system for Trophy_GetStart");
    else
    {
        const float w = static_cast<float>(ScreenWidth());
        const float h = static_cast<float>(ScreenHeight());
        const float cx = static_cast<float>(ScreenWidth() / 2);
        const float cy = static_cast<float>(ScreenHeight() / 2);
        // The two big trophies get a wider spray.
        const bool big = index == KVR_TROPHY_ALL_CREATURES || index == KVR_TROPHY_LOGIC_COMPLETED;
        const float s = static_cast<float>(ScreenScaleX(big ? 256 : 128));
        trophyEffect->SetStartRect((cx - 1.5f * s) / w, (cy - 1.5f * s) / h, (cx + 1.5f * s) / w,
                                   (cy + 1.46f * s) / h);
    }
    // Made over a dialog of the game, the backdrop would take its clicks; it
    // comes once the dialog has closed.
    if (!Trophy_IsHeld())
        Control_CreateDummy("DLG_TROPHY_DUMMY", "DLG_TROPHY_DUMMY");
}

void KVRGameWorld::Trophy_Update()
{
    if (Trophy_IsHeld())
        return;
    if (!Dialog_IsOpen("DLG_TROPHY_DUMMY"))
        Control_CreateDummy("DLG_TROPHY_DUMMY", "DLG_TROPHY_DUMMY");
    const float dt = frameTimer.GetDelta();
    if (trophyTimer < 0.0f && trophyTimer + dt >= 0.0f)
        GetSoundManager()->PlaySample("SND_TROPHYGET_GAME");
    trophyTimer += dt;
    if (trophyTimer >= 0.0f && trophyEffect)
        trophyEffect->Update();
}

void KVRGameWorld::TrophyPopup_Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    const int w = ScreenWidth();
    const int h = ScreenHeight();
    const int cx = w / 2;
    const int cy = h / 2;
    const float t = trophyTimer;
    const int a = ScreenScaleX(256);
    const int b = ScreenScaleY(256);
    const int a5 = ScreenScaleX(5);
    const int b5 = ScreenScaleY(5);
    // Ten elevenths of the trophy's side: the backdrop's corners stay inside
    // the darkened frame as it turns.
    const int r = static_cast<int>(static_cast<float>(a) * 0.90909088f);

    render->SetColor(GVColor(255, 255, 255, 255));
    render->DisableTexturing();
    // The whole window: a frame left undimmed at the edges would look like a
    // window of its own behind the pop-up.
    render->SetColor(GVColor(0, 0, 0, 196));
    render->DrawRect(0, 0, w, h, 1, 0.0f);

    render->EnableTexturing();
    if (trophyEffect)
        trophyEffect->Render();

    render->SetColor(GVColor(255, 255, 255, 255));
    if (GVIRenderTexture* backdrop = DialogTexture(*this, "KVR_TROPHY_TEX_NEWTEXT"))
    {
        const float s = Sine(15.0f * t);
        const float c = Cosine(15.0f * t);
        const int corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
        int p[4][2];
        for (int k = 0; k < 4; ++k)
        {
            const float x = static_cast<float>(corners[k][0]);
            const float y = static_cast<float>(corners[k][1]);
            p[k][0] = static_cast<int>(x * c - y * s) + cx;
            p[k][1] = static_cast<int>(x * s + y * c) + cy;
        }
        render->SetTexture(backdrop);
        render->DrawTexturedQuad(backdrop, p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], p[3][0], p[3][1],
                                 0.0f);
    }

    const float beat = Sine(360.0f * t);
    if (GVIRenderTexture* trophy = DialogTexture(*this, "KVR_TROPHY_TEX_SHOWGETTING"))
    {
        const int dx = static_cast<int>(static_cast<float>(a5) * beat);
        const int dy = static_cast<int>(static_cast<float>(b5) * beat);
        render->SetTexture(trophy);
        render->DrawTexturedRect(trophy, cx - a / 2 - dx, cy - b / 2 - dy, cx + a / 2 + dx, cy + b / 2 + dy, 0.0f);
    }

    DrawCentredLine(*render, "FONT_BASE_2", ScreenScaleX(42), cx,
                    static_cast<float>(cy + a) + static_cast<float>(ScreenScaleY(1)) * beat, 0.0f,
                    "CONGRATULATIONS !");
    DrawCentredLine(*render, "FONT_BASE_1", ScreenScaleX(32), cx, static_cast<float>(cy) - 1.2f * static_cast<float>(a),
                    static_cast<float>(a5) * beat, "CLICK TO CONTINUE");
}

void KVRGameWorld::Trophy_EndPresentation()
{
    if (!trophyShowing)
        return;
    Trophy_Record();
    KVRFieldEffects::Delete(trophyEffect);
    Texture_Release(0, "KVR_TROPHY_TEX_SHOWGETTING");
    Texture_Release(0, "KVR_TROPHY_TEX_NEWTEXT");
    if (GVGUIManager* gui = GetGUIManager())
        gui->DestroyWindow("DLG_TROPHY_DUMMY");
    trophyShowing = 0;
}

std::string KVRGameWorld::Trophy_Picture(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "gui\\trophy\\trophy_%02d", index);
    return name;
}

void KVRGameWorld::Trophy_Record()
{
    KVRProfile* profile = KVRField::CurrentProfile();
    if (!profile || trophyIndex < 0 || trophyIndex >= kTrophyCount)
        return;
    KVRTrophyRecord& record = profile->trophies[trophyIndex];
    if (record.earned)
        return;
    record.earned = 1;
    record.earnedAt = GVGetLocalTime();
}

void KVRGameWorld::Trophy_ReleaseEffects()
{
    for (GVParticleSystem** effect : {&trophyEffect, &roomEffect, &roomEffect2})
        KVRFieldEffects::Delete(*effect);
}
