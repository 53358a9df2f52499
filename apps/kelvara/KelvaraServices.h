#pragma once

#include <memory>

class GVCPUInfo;
class GVDisplayModes;
class GVEngineCore;
class GVFilesManager;
class GVFontManager;
class GVGUIManager;
class GVImageCodecManager;
class GVIDisplayDriver;
class GVLog;
class GVSoundManager;
class GVStandardImageCodecs;
struct GVCPUIDSource;
struct GVEngineSettings;
struct GVEngineStartup;
namespace SERIALIZE
{
class GVZipArchiveCodec;
}

// The program's global services, constructed in the designed order when this
// object is made and installed behind their accessors; members are destroyed
// in the reverse order. The log is never destroyed (the page stays without its
// closing part, as every crash would leave it).
class KelvaraServices
{
public:
    KelvaraServices();
    // With the processor's instructions from the given table: a program run by
    // a test measures the clock rate without waiting a quarter of a second.
    explicit KelvaraServices(const GVCPUIDSource& processor);
    ~KelvaraServices();
    KelvaraServices(const KelvaraServices&) = delete;
    KelvaraServices& operator=(const KelvaraServices&) = delete;

    // The codecs for the entry point to register, in their order.
    void FillStartup(GVEngineStartup& startup);

    // Registers the platform classes with the class factory.
    static void RegisterPlatformClasses();

private:
    std::unique_ptr<GVSoundManager> m_SoundManager;
    std::unique_ptr<SERIALIZE::GVZipArchiveCodec> m_ZipCodec;
    std::unique_ptr<GVStandardImageCodecs> m_ImageCodecs;
    std::unique_ptr<GVEngineCore> m_EngineCore;
    std::unique_ptr<GVEngineSettings> m_Settings;
    std::unique_ptr<GVCPUInfo> m_CPUInfo;
    std::unique_ptr<GVIDisplayDriver> m_DisplayDriver;
    std::unique_ptr<GVDisplayModes> m_DisplayModes;
    std::unique_ptr<GVFilesManager> m_FilesManager;
    std::unique_ptr<GVImageCodecManager> m_ImageCodecManager;
    std::unique_ptr<GVFontManager> m_FontManager;
    std::unique_ptr<GVGUIManager> m_GUIManager;
};
