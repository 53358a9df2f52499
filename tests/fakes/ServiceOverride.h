#pragma once

#include "engine/core/GVServices.h"

// The scoped override through which tests replace global services: it points
// the entries a test gives at the test's own objects (fakes, or services the
// test builds) and, when it goes, puts the whole table back as it found it,
// entries it never set included, so that services a test's code installs
// itself do not outlive the test either. Overrides nest; each puts back what
// the one outside it left. The entry is chosen by the service's type:
//     ServiceOverride services(&render, &gui, &fonts);
// A fixture whose fakes are members declared after the override sets them in
// its constructor's body with Set: a member's address may be converted to its
// base class only once the member is being built.
class ServiceOverride
{
public:
    ServiceOverride() = default;
    template <typename... Services>
    explicit ServiceOverride(Services*... services)
    {
        Set(services...);
    }
    ServiceOverride(const ServiceOverride&) = delete;
    ServiceOverride& operator=(const ServiceOverride&) = delete;

    // Points the entry of each service's type at it until the override goes.
    template <typename... Services>
    void Set(Services*... services)
    {
        (Install(services), ...);
    }
    // Empties the entry of the service type, for code that must cope without it.
    template <typename Service>
    void Clear()
    {
        Install(static_cast<Service*>(nullptr));
    }

private:
    static void Install(GVLog* service) { GVServices().Log = service; }
    static void Install(GVEngineCore* service) { GVServices().EngineCore = service; }
    static void Install(GVIWindow* service) { GVServices().Window = service; }
    static void Install(GVEngineSettings* service) { GVServices().EngineSettings = service; }
    static void Install(GVIRenderSystem* service) { GVServices().RenderSystem = service; }
    static void Install(GVICPUInfo* service) { GVServices().CPUInfo = service; }
    static void Install(GVDisplayModes* service) { GVServices().DisplayModes = service; }
    static void Install(GVFilesManager* service) { GVServices().FilesManager = service; }
    static void Install(GVImageCodecManager* service) { GVServices().ImageCodecManager = service; }
    static void Install(GVFontManager* service) { GVServices().FontManager = service; }
    static void Install(GVGUIManager* service) { GVServices().GUIManager = service; }
    static void Install(GVIInput* service) { GVServices().Input = service; }
    static void Install(GVParticleManager* service) { GVServices().ParticleManager = service; }
    static void Install(GVSoundManager* service) { GVServices().SoundManager = service; }

    // The saving and restoring of the whole table is the engine's own.
    GVScopedServices m_Saved;
};
