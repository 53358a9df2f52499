/*
 * Builds the engine's global services one after another and publishes them as raw pointers in the
 * table that GVServices() returns, while the unique_ptr members keep the ownership. Code that
 * reads the table therefore depends on this object staying alive, and the destructor empties the
 * slots it owns. The codecs have no slot: FillStartup lends them to the entry point instead.
 * Registering the platform classes touches no member, and main does it after construction and
 * before WinMain.
 */
#include "apps/kelvara/KelvaraServices.h"

#include "engine/core/GVClassFactory.h"
#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineCore.h"
#include "engine/core/GVEngineMain.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "platform/cpu/GVCPUInfo.h"
#include "platform/cpu/GVProcessorMath.h"
#include "platform/input/GVInputCreator.h"
#include "platform/render_d3d8/GVD3D8Creator.h"
#include "platform/render_gl/GVGLRenderCreator.h"
#include "platform/sound/GVSDLMixerSoundBackend.h"
#include "platform/window/GVDisplayModes.h"
#include "platform/window/GVSDLDisplayDriver.h"
#include "platform/window/GVWindowCreator.h"

KelvaraServices::KelvaraServices() : KelvaraServices(GVCPUIDSource::Hardware())
{
}

KelvaraServices::KelvaraServices(const GVCPUIDSource& processor)
{
    GVServiceTable& services = GVServices();

    // The backend is passed on as a temporary and no member here keeps it. Being made first, the
    // sound manager is the last to go.
    m_SoundManager = std::make_unique<GVSoundManager>(std::make_unique<GVSDLMixerSoundBackend>());
    services.SoundManager = m_SoundManager.get();
    m_ZipCodec = std::make_unique<SERIALIZE::GVZipArchiveCodec>();
    m_ImageCodecs = std::make_unique<GVStandardImageCodecs>();

    // Made by the class factory and never destroyed: the page must stay open
    // until the very last line of the program.
    services.Log = static_cast<GVLog*>(GVClassFactory::GetClassObject(GV_CLASS_LOG));
    m_EngineCore = std::make_unique<GVEngineCore>();
    services.EngineCore = m_EngineCore.get();
    m_Settings = std::make_unique<GVEngineSettings>();
    services.EngineSettings = m_Settings.get();
    m_CPUInfo = std::make_unique<GVCPUInfo>(processor);
    services.CPUInfo = m_CPUInfo.get();
    // Process-wide state rather than a member: the destructor does not take these routines back.
    GVMath::SetProcessorRoutines(&GVProcessorMathRoutines());
    m_DisplayDriver = std::make_unique<GVSDLDisplayDriver>();
    // Display modes gets a bare pointer to the driver, so the driver must be made before it and
    // outlive it.
    m_DisplayModes = std::make_unique<GVDisplayModes>(m_DisplayDriver.get());
    services.DisplayModes = m_DisplayModes.get();
    m_FilesManager = std::make_unique<GVFilesManager>();
    services.FilesManager = m_FilesManager.get();
    m_ImageCodecManager = std::make_unique<GVImageCodecManager>();
    services.ImageCodecManager = m_ImageCodecManager.get();
    m_FontManager = std::make_unique<GVFontManager>();
    services.FontManager = m_FontManager.get();
    m_GUIManager = std::make_unique<GVGUIManager>();
    services.GUIManager = m_GUIManager.get();
}

KelvaraServices::~KelvaraServices()
{
    // Reverse order of construction; each accessor is cleared before its
    // object goes, so nothing reaches a destroyed service.
    GVServiceTable& services = GVServices();
    // Resetting by hand, pair by pair, keeps the earlier services reachable while a later one is
    // destroyed: during the GUI manager's destructor the font and files slots are still set. The
    // log's slot is not cleared at all.
    services.GUIManager = nullptr;
    m_GUIManager.reset();
    services.FontManager = nullptr;
    m_FontManager.reset();
    services.ImageCodecManager = nullptr;
    m_ImageCodecManager.reset();
    services.FilesManager = nullptr;
    m_FilesManager.reset();
    services.DisplayModes = nullptr;
    m_DisplayModes.reset();
    // No slot to clear here, but the driver may go only after the display modes that point to it.
    m_DisplayDriver.reset();
    services.CPUInfo = nullptr;
    m_CPUInfo.reset();
    services.EngineSettings = nullptr;
    m_Settings.reset();
    services.EngineCore = nullptr;
    m_EngineCore.reset();
    m_ImageCodecs.reset();
    m_ZipCodec.reset();
    services.SoundManager = nullptr;
    m_SoundManager.reset();
}

void KelvaraServices::FillStartup(GVEngineStartup& startup)
{
    // Borrowed pointers: the startup must not be used once this object is gone. In main it is
    // declared after the services, so it is destroyed before them.
    startup.ArchiveCodecs = {m_ZipCodec.get()};
    startup.ImageCodecs = m_ImageCodecs->InOrder();
}

void KelvaraServices::RegisterPlatformClasses()
{
    // Only creator functions are handed over, each under its class id; both renderers are
    // registered, and neither is chosen here.
    GVClassFactory::RegisterClass(GV_CLASS_WINDOW, GVCreateWindow);
    GVClassFactory::RegisterClass(GV_CLASS_INPUT, GVCreateInput);
    GVClassFactory::RegisterClass(GV_CLASS_RENDER_GL, GVCreateGLRenderSystem);
    GVClassFactory::RegisterClass(GV_CLASS_RENDER_D3D8, GVCreateD3D8RenderSystem);
}
