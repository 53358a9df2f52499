/*
 * Runs the program from startup to exit, with the platform objects held in the shared service
 * table. The configure hook runs before any of them is made, because its settings shape the window
 * and choose the renderer. Each step depends on the one before, and a failure at any of them goes
 * through FailStartup, which frees what exists and gives exit code 1.
 */
#include "engine/core/GVEngineMain.h"

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVClassFactory.h"
#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVIInput.h"
#include "engine/core/GVIWindow.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/serialize/GVFilesManager.h"

namespace
{
// Frees the platform objects made so far, in the designed order, and clears
// their accessors so nothing reaches a freed object.
void FreePlatformObjects()
{
    // Slots not yet filled are null and FreeClassObject skips them, so this serves a failure at
    // any stage as well as the normal end.
    GVServiceTable& services = GVServices();
    GVClassFactory::FreeClassObject(services.Input);
    services.Input = nullptr;
    GVClassFactory::FreeClassObject(services.Window);
    services.Window = nullptr;
    GVClassFactory::FreeClassObject(services.RenderSystem);
    services.RenderSystem = nullptr;
}

int FailStartup()
{
    FreePlatformObjects();
    return 1;
}
}

int WinMain(const GVEngineStartup& startup)
{
    GVServiceTable& services = GVServices();
    GVEngineSettings* settings = GetEngineSettings();

    // The codecs are registered ahead of the configure hook, so files it reads can already use
    // them.
    for (SERIALIZE::GVArchiveCodec* codec : startup.ArchiveCodecs)
        GetFilesManager()->RegisterArchiveCodec(codec);
    for (GVImageCodec* codec : startup.ImageCodecs)
        GetImageCodecManager()->RegisterCodec(codec);
    settings->hInstance = startup.Instance;
    GVMath::SetImplementation(GV_MATH_AUTO);

    AppConfigure(GetEngineCore(), settings, startup.CommandLine);

    // An unregistered id gives null and the cast keeps it null, so the test below catches it. The
    // object is stored before Create runs, so that FailStartup can free it if Create fails.
    services.Window = dynamic_cast<GVIWindow*>(GVClassFactory::GetClassObject(GV_CLASS_WINDOW));
    if (!services.Window)
    {
        GetLog()->Error("(GVIWindow*)GVClassFactory::GetClassObject(GV_CLASS_WINDOW) failed.");
        return FailStartup();
    }
    if (!services.Window->Create(&settings->Caption, settings))
        return FailStartup();

    services.Input = dynamic_cast<GVIInput*>(GVClassFactory::GetClassObject(GV_CLASS_INPUT));
    if (!services.Input)
    {
        GetLog()->Error("(GVIInput*)GVClassFactory::GetClassObject(GV_CLASS_INPUT) failed.");
        return FailStartup();
    }
    if (!services.Input->Init())
        return FailStartup();

    // The class id is read only now, after the configure hook has had its chance to change it.
    services.RenderSystem = dynamic_cast<GVIRenderSystem*>(GVClassFactory::GetClassObject(settings->RenderClassId));
    if (!services.RenderSystem)
    {
        if (settings->RenderClassId == GV_CLASS_RENDER_GL)
            GetLog()->Error("(GVIRenderSystem*)GVClassFactory::GetClassObject(GV_CLASS_RENDER_GL) failed.");
        else if (settings->RenderClassId == GV_CLASS_RENDER_D3D8)
            GetLog()->Error("(GVIRenderSystem*)GVClassFactory::GetClassObject(GV_CLASS_RENDER_D3D8) failed.");
        return FailStartup();
    }
    if (!services.RenderSystem->Init())
        return FailStartup();

    services.Window->Show();

    GVIRenderSystem* render = services.RenderSystem;
    render->DisableLighting();
    render->SetClearColor(GVColor(96, 128, 128, 255));
    // Fully transparent pixels are discarded; everything else blends by its alpha.
    render->SetAlphaFunc(GV_CMP_NOT_EQUAL, 0.0f);
    // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of what is
    // already there.
    render->SetBlendFunc(GV_BLEND_SRC_ALPHA, GV_BLEND_INV_SRC_ALPHA);
    render->EnableAlphaTest();
    render->EnableBlending();
    render->DisableTexturing();

    AppInit(GetEngineCore());
    services.Window->Run();
    // The shutdown hook runs while the window, input and render system still exist, so it can
    // release things that depend on them.
    AppShutdown();

    FreePlatformObjects();
    return 0;
}
