// Reads arbitrary bytes as a particle-effect file: nothing may crash or read
// outside the input; what was read must write out and read back to the same
// text; and a few frames of the effect must run without undefined arithmetic.
#include "engine/core/GVClock.h"
#include "engine/media/GVParticleEffectFile.h"
#include "engine/media/GVParticleSystem.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
uint32_t g_Now = 0;
uint32_t Ticks() { return g_Now; }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const GVTickSource previous = GVSetTickSource(Ticks);
    g_Now = 1000;
    {
        GVParticleSystem system;
        GVParticleEffectFile::ReadEnd end;
        if (GVParticleEffectFile::Read(reinterpret_cast<const char*>(data), size, &system, &end))
        {
            // The account of where reading stopped matches what was read.
            if (end.Whole > end.Started || end.Started > end.Declared || end.Line < 1 ||
                static_cast<size_t>(end.Started) != system.Emitters().size() ||
                end.Complete != (end.Whole == end.Declared))
                std::abort();
            const std::string text = GVParticleEffectFile::Write(system);
            GVParticleSystem again;
            if (!GVParticleEffectFile::Read(text.data(), text.size(), &again) ||
                GVParticleEffectFile::Write(again) != text)
                std::abort();

            // Frames only for modest effects, so one input stays quick.
            bool modest = system.Emitters().size() <= 4;
            for (const auto& emitter : system.Emitters())
                modest = modest && emitter->GetEmission() <= 1000;
            for (int frame = 0; modest && frame < 3; ++frame)
            {
                g_Now += 100;
                system.Update();
            }
        }
    }
    GVSetTickSource(previous);
    return 0;
}
