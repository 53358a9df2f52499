#pragma once

// The engine's global services. The executable's main constructs them in their
// fixed order and installs them here; tests install only what they need (or fakes)
// through GVScopedServices, which puts the previous table back.

class GVLog;
class GVEngineCore;
class GVIWindow;
struct GVEngineSettings;
class GVIRenderSystem;
class GVICPUInfo;
class GVDisplayModes;
class GVFilesManager;
class GVImageCodecManager;
class GVFontManager;
class GVGUIManager;
class GVIInput;
class GVParticleManager;
class GVSoundManager;

struct GVServiceTable
{
    GVLog* Log = nullptr;
    GVEngineCore* EngineCore = nullptr;
    GVIWindow* Window = nullptr;
    GVEngineSettings* EngineSettings = nullptr;
    GVIRenderSystem* RenderSystem = nullptr;
    GVICPUInfo* CPUInfo = nullptr;
    GVDisplayModes* DisplayModes = nullptr;
    GVFilesManager* FilesManager = nullptr;
    GVImageCodecManager* ImageCodecManager = nullptr;
    GVFontManager* FontManager = nullptr;
    GVGUIManager* GUIManager = nullptr;
    GVIInput* Input = nullptr;
    GVParticleManager* ParticleManager = nullptr;
    GVSoundManager* SoundManager = nullptr;
};

// The one table behind the accessors.
GVServiceTable& GVServices();

GVLog* GetLog();
GVEngineCore* GetEngineCore();
GVIWindow* GetWindow();
GVEngineSettings* GetEngineSettings();
GVIRenderSystem* GetRenderSystem();
GVICPUInfo* GetCPUInfo();
GVDisplayModes* GetDisplayModes();
GVFilesManager* GetFilesManager();
GVImageCodecManager* GetImageCodecManager();
GVFontManager* GetFontManager();
GVGUIManager* GetGUIManager();
GVIInput* GetInput();

// Saves the service table on construction and restores it on destruction.
class GVScopedServices
{
public:
    GVScopedServices() : m_Saved(GVServices()) {}
    ~GVScopedServices() { GVServices() = m_Saved; }
    GVScopedServices(const GVScopedServices&) = delete;
    GVScopedServices& operator=(const GVScopedServices&) = delete;

private:
    GVServiceTable m_Saved;
};
