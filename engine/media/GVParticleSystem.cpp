/*
 * Runs one effect by passing each call on to its emitters, while a timer shared by the whole
 * effect decides when emission ends. An update moves the emitters first and then judges whether
 * the effect is finished. Clear leaves the timer stopped, so Restart is what sets the effect's
 * time going again.
 */
#include "engine/media/GVParticleSystem.h"

GVParticleSystem::GVParticleSystem()
{
    m_Timer.Start();
    ++s_Live;
}

GVParticleSystem::~GVParticleSystem()
{
    Clear();
    --s_Live;
}

void GVParticleSystem::SetStartRect(float xmin, float ymin, float xmax, float ymax)
{
    for (auto& emitter : m_Emitters)
    {
        emitter->SetStartMin(GVVector2{xmin, ymin});
        emitter->SetStartMax(GVVector2{xmax, ymax});
    }
}

GVParticleEmitter* GVParticleSystem::AddEmitter()
{
    m_Emitters.push_back(std::make_unique<GVParticleEmitter>());
    return m_Emitters.back().get();
}

void GVParticleSystem::Update()
{
    m_Timer.Update();
    bool active = false;
    for (auto& emitter : m_Emitters)
    {
        emitter->Update();
        if (emitter->IsEmitting() || !emitter->GetParticles().empty())
            active = true;
        // Tested after the update, so the emitter still emits in the frame that
        // reaches the lifetime.
        if (m_Lifetime >= 0.0f && m_Timer.GetTime() >= m_Lifetime)
            emitter->SetEmitting(0);
    }
    // An emitter switched off just above was already counted as active, so the system finishes one
    // update later at the earliest. Without emitters it finishes at its first update.
    if (!active)
        m_Finished = 1;
}

void GVParticleSystem::Render()
{
    for (auto& emitter : m_Emitters)
        emitter->Render();
}

void GVParticleSystem::Restart()
{
    for (auto& emitter : m_Emitters)
        emitter->Restart();
    m_Timer.Start();
    m_Finished = 0;
}

void GVParticleSystem::Clear()
{
    for (auto& emitter : m_Emitters)
        emitter->Reset();
    m_Emitters.clear();
    m_Finished = 0;
    m_Lifetime = 10.0f;
    m_Timer.Stop();
}
