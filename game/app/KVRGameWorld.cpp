// The world's construction and release, the frame dispatch and the game's
// start-up step.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVColor.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorldCursor.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"
#include "platform/window/GVDisplayModes.h"

#include <new>

namespace
{
void ReleaseCache(std::map<std::string, GVIRenderTexture*>& cache)
{
    for (auto& entry : cache)
        KVRGameWorld::Texture_Delete(entry.second);
    cache.clear();
}
}

KVRGameWorld::KVRGameWorld() : field(new (std::nothrow) KVRField) {}

KVRGameWorld::~KVRGameWorld()
{
    Release();
}

void KVRGameWorld::Update()
{
    Fade_Update();
    Background_Update();
    switch (screenState)
    {
    case KVR_SCREEN_LOADING: Update_Loading(); break;
    case KVR_SCREEN_MAIN_MENU: Update_MainMenu(); break;
    case KVR_SCREEN_ACHIEVEMENTS: Achievements_Update(); break;
    case KVR_SCREEN_GAME: Update_Game(); break;
    default: break;
    }
    // A notice that waited for another, and a copy read at loading or with a
    // level that needed settling.
    if ((screenState == KVR_SCREEN_MAIN_MENU || screenState == KVR_SCREEN_GAME) && !fadeActive)
    {
        Dialog_Information_ShowWaiting();
        Dialog_CopiesChanged_Show();
    }
}

void KVRGameWorld::Render()
{
    switch (screenState)
    {
    case KVR_SCREEN_LOADING: Loading_Render(); break;
    case KVR_SCREEN_MAIN_MENU: MainMenu_Render(); break;
    case KVR_SCREEN_ACHIEVEMENTS: Render_Achievements(); break;
    case KVR_SCREEN_GAME: Render_Game(); break;
    default: break;
    }
}

GVIRenderSystem* KVRGameWorld::Screen_BeginFrame()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return nullptr;
    render->ClearDepthBuffer();
    render->BeginScene();
    render->SetRenderMode(GV_RENDER_MODE_2D);
    render->SetColor(GVColor(255, 255, 255, 255));
    render->EnableTexturing();
    return render;
}

void KVRGameWorld::Screen_EndFrame(GVIRenderSystem& render)
{
    Fade_Render();
    render.DisableTexturing();
    render.SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
    render.EndScene();
}

void KVRGameWorld::Background_Free()
{
    backgroundNames.clear();
    backgroundChanging = 0;
    Texture_Delete(backgroundTexture);
    Texture_Delete(nextBackgroundTexture);
    backgroundIndex = 0;
}

// Runs twice at exit (the shutdown hook, then the destructor): every step
// skips what is already gone.
void KVRGameWorld::Release()
{
    frameTimer.Stop();
    Background_Free();
    // The board's destructor clears its cells and effects and releases its textures.
    delete field;
    field = nullptr;
    // The ice-cube break effect is the world's own, out of the particle manager's list.
    KVRFieldEffects::Delete(iceCubeEffect);
    Trophy_ReleaseEffects();
    ReleaseCache(texturesDialog);
    ReleaseCache(texturesKept);
    Loading_FreeAhead();
    Texture_Delete(menuBackTexture);
    Texture_Delete(menuCloudsTexture);
    Texture_Delete(menuTitleTexture);
    Texture_Delete(logoTexture);
    if (GVGUIManager* gui = GetGUIManager())
        gui->Release();
    if (GVFontManager* fonts = GetFontManager())
    {
        if (fonts->HasFont("FONT_BASE_1"))
            fonts->DeleteFont("FONT_BASE_1");
        if (fonts->HasFont("FONT_BASE_2"))
            fonts->DeleteFont("FONT_BASE_2");
    }
}

void KVRGameWorld::Startup()
{
    // Only the width decides whether the interface shrinks.
    const int width = ScreenWidth();
    const int height = ScreenHeight();
    if (width < 1024)
    {
        uiScaleX = static_cast<float>(width) * (1.0f / 1024.0f);
        uiScaleY = static_cast<float>(height) * (1.0f / 768.0f);
        uiScaleFont = static_cast<float>(width) * (1.0f / 1024.0f);
    }
    else
    {
        uiScaleX = 1.0f;
        uiScaleY = 1.0f;
        uiScaleFont = 1.0f;
    }
    Loading_Init();
    logicSolveRecount = 0;
    GetSoundManager()->Init();
    frameTimer.Start();
    if (GVDisplayModes* modes = GetDisplayModes())
        modes->ShowCursor(0);
    if (GVGUIManager* gui = GetGUIManager())
        gui->SetCursorDrawCallback(Cursor_Draw);
}
