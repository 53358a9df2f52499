#include "engine/core/GVServices.h"

GVServiceTable& GVServices()
{
    static GVServiceTable table;
    return table;
}

GVLog* GetLog() { return GVServices().Log; }
GVEngineCore* GetEngineCore() { return GVServices().EngineCore; }
GVIWindow* GetWindow() { return GVServices().Window; }
GVEngineSettings* GetEngineSettings() { return GVServices().EngineSettings; }
GVIRenderSystem* GetRenderSystem() { return GVServices().RenderSystem; }
GVICPUInfo* GetCPUInfo() { return GVServices().CPUInfo; }
GVDisplayModes* GetDisplayModes() { return GVServices().DisplayModes; }
GVFilesManager* GetFilesManager() { return GVServices().FilesManager; }
GVImageCodecManager* GetImageCodecManager() { return GVServices().ImageCodecManager; }
GVFontManager* GetFontManager() { return GVServices().FontManager; }
GVGUIManager* GetGUIManager() { return GVServices().GUIManager; }
GVIInput* GetInput() { return GVServices().Input; }
