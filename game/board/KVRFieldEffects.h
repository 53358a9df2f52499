#pragma once

#include <string>

class GVParticleSystem;

// The one place where the board meets the particle system: effects are loaded
// for auto-removal and taken out of the manager's list at once, so that the
// board alone owns, updates, draws and deletes them.
namespace KVRFieldEffects
{
// The effect "Data\ps\" + name, owned by the caller; null when it does not load.
GVParticleSystem* Take(const std::string& name);
// Clears and deletes an effect taken out of the manager's list and sets the
// pointer to null; null is ignored.
void Delete(GVParticleSystem*& effect);
void Update(GVParticleSystem* effect);
void Render(GVParticleSystem* effect);
int IsFinished(const GVParticleSystem* effect);
// Start rectangle in fractions of the screen.
void SetStartRect(GVParticleSystem* effect, float xmin, float ymin, float xmax, float ymax);
// Stops emission; the effect finishes once its particles have died.
void StopEmitting(GVParticleSystem* effect);
}
