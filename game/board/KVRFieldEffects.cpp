/*
 * Forwards calls to a particle system that the caller holds as a raw pointer: Take hands out
 * ownership, Delete ends it, and a null effect is accepted by the rest, so callers need no check
 * after a failed load.
 */
#include "game/board/KVRFieldEffects.h"

#include "engine/media/GVParticleManager.h"
#include "engine/media/GVParticleSystem.h"

namespace KVRFieldEffects
{
GVParticleSystem* Take(const std::string& name)
{
    GVParticleManager* manager = GetParticleManager();
    if (!manager->LoadSystem(name, 1))
        return nullptr;
    return manager->TakeLastSystem().release();
}

void Delete(GVParticleSystem*& effect)
{
    if (!effect)
        return;
    effect->Clear();
    delete effect;
    effect = nullptr;
}

void Update(GVParticleSystem* effect)
{
    if (effect)
        effect->Update();
}

void Render(GVParticleSystem* effect)
{
    if (effect)
        effect->Render();
}

int IsFinished(const GVParticleSystem* effect)
{
    // A missing effect counts as finished, so nothing waits for it.
    return effect ? effect->IsFinished() : 1;
}

void SetStartRect(GVParticleSystem* effect, float xmin, float ymin, float xmax, float ymax)
{
    if (effect)
        effect->SetStartRect(xmin, ymin, xmax, ymax);
}

void StopEmitting(GVParticleSystem* effect)
{
    if (effect)
        effect->SetLifetime(0.0f);
}
}
