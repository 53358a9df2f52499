#include "engine/core/GVServices.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVQuietLog.h"

namespace
{
GVServiceTable MakeDefaultTable()
{
    // Until a log page is opened, GetLog() answers a closed log that writes
    // nothing, so services never have to test it for null.
    static GVLog closedLog;
    GVServiceTable table;
    table.Log = &closedLog;
    return table;
}
}

GVServiceTable& GVServices()
{
    static GVServiceTable table = MakeDefaultTable();
    return table;
}

GVLog* GetLog()
{
    // A thread that works off the main one never reaches the shared page.
    if (GVLog* quiet = GVQuietLog::Current())
        return quiet;
    return GVServices().Log;
}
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
