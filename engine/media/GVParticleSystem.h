#pragma once

#include "engine/core/GVTimer.h"
#include "engine/media/GVParticleEmitter.h"

#include <memory>
#include <vector>

// One particle effect: its emitters in file order and the time since it
// started. Emission stops when the lifetime has passed (never for a negative
// lifetime); the system is finished once no emitter emits or has particles, and
// stays so until Restart.
class GVParticleSystem
{
public:
    GVParticleSystem();
    ~GVParticleSystem();
    GVParticleSystem(const GVParticleSystem&) = delete;
    GVParticleSystem& operator=(const GVParticleSystem&) = delete;

    // Systems alive now, wherever they are kept (the manager's list, the
    // game's own effects): what a long run checks for leaks.
    static int LiveCount() { return s_Live; }

    void SetAutoRemove(int autoRemove) { m_AutoRemove = autoRemove; }
    int GetAutoRemove() const { return m_AutoRemove; }
    float GetLifetime() const { return m_Lifetime; }
    // Seconds of emission; -1.0 for endless.
    void SetLifetime(float lifetime) { m_Lifetime = lifetime; }
    int IsFinished() const { return m_Finished; }

    // Start rectangle of every emitter, in fractions of the design space.
    void SetStartRect(float xmin, float ymin, float xmax, float ymax);

    void Update();
    // Draws every emitter in order.
    void Render();
    // Empties every emitter and starts everything again.
    void Restart();
    // Destroys every emitter; lifetime 10.0, not finished, the timer stopped.
    void Clear();

    // The emitters, owned by the system (the particle editor edits them in place).
    std::vector<std::unique_ptr<GVParticleEmitter>>& Emitters() { return m_Emitters; }
    const std::vector<std::unique_ptr<GVParticleEmitter>>& Emitters() const { return m_Emitters; }
    GVParticleEmitter* AddEmitter();
    GVTimer& GetTimer() { return m_Timer; }

private:
    std::vector<std::unique_ptr<GVParticleEmitter>> m_Emitters;
    GVTimer m_Timer;
    int m_Finished = 0;
    int m_AutoRemove = 0;
    float m_Lifetime = 10.0f;
    // The program's own code runs on one thread.
    static inline int s_Live = 0;
};
