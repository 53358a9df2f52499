#include "tests/apps/kelvara/KelvaraRun.h"

#include "apps/kelvara/KelvaraServices.h"
#include "engine/core/GVClassFactory.h"
#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineMain.h"
#include "engine/core/GVIInput.h"
#include "platform/cpu/GVCPUInfo.h"
#include "platform/input/GVDI8Input.h"
#include "platform/window/GVSDLEventSink.h"

#include <cstdint>
#include <utility>

namespace
{
std::function<void()> g_OnUpdate;
std::function<void()> g_OnFrame;

void Look()
{
    if (g_OnUpdate)
        g_OnUpdate();
}

// The real input with the caller's look after each update and after each
// keyboard or mouse event the loop hands over (screens that do not poll the
// input yet are still seen while the player types).
class WatchedInput final : public GVIInput, public GVISDLEventSink
{
public:
    void Release() override
    {
        if (GVGetSDLEventSink() == this)
            GVSetSDLEventSink(nullptr);
        m_Input.Release();
    }
    int Init() override
    {
        const int result = m_Input.Init();
        if (result)
            GVSetSDLEventSink(this);
        return result;
    }
    void Update() override
    {
        m_Input.Update();
        if (g_OnFrame)
            g_OnFrame();
        Look();
    }
    void OnSDLEvent(const SDL_Event& event) override
    {
        m_Input.OnSDLEvent(event);
        Look();
    }
    void OnFocusChange(int active) override { m_Input.OnFocusChange(active); }
    uint32_t GetEventCount() override { return m_Input.GetEventCount(); }
    int PopEvent(GVInputEvent* out) override { return m_Input.PopEvent(out); }
    int GetEvent(GVInputEvent* out, uint32_t index) override { return m_Input.GetEvent(out, index); }
    int IsKeyDown(uint8_t scanCode) override { return m_Input.IsKeyDown(scanCode); }
    int IsMouseButtonDown(uint32_t button) override { return m_Input.IsMouseButtonDown(button); }

private:
    GVDI8Input m_Input;
};

GVObject* CreateWatchedInput()
{
    return new WatchedInput;
}

// The real processor, but its clock rate is measured on a counter that the
// measurement's sleeps move at 2 GHz: a quarter of a second idle at every
// start was a fifth of a damaged-data case's time.
uint64_t g_TimeStamp = 0;

const GVCPUIDSource& ProcessorWithoutWaits()
{
    static const GVCPUIDSource source{GVCPUIDSource::Hardware().HasCPUID, GVCPUIDSource::Hardware().CPUID,
                                      [] { return g_TimeStamp; },
                                      [](unsigned ms) { g_TimeStamp += uint64_t{ms} * 2'000'000u; }};
    return source;
}
}

int RunKelvara(const std::string& commandLine, std::function<void()> onUpdate, std::function<void()> onFrame)
{
    g_OnUpdate = std::move(onUpdate);
    g_OnFrame = std::move(onFrame);
    int result = 0;
    {
        KelvaraServices services(ProcessorWithoutWaits());
        KelvaraServices::RegisterPlatformClasses();
        GVClassFactory::RegisterClass(GV_CLASS_INPUT, CreateWatchedInput);
        GVEngineStartup startup;
        startup.CommandLine = commandLine;
        services.FillStartup(startup);
        result = WinMain(startup);
    }
    g_OnUpdate = nullptr;
    g_OnFrame = nullptr;
    return result;
}
