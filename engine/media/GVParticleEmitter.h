#pragma once

#include "engine/core/GVPoint.h"
#include "engine/core/GVTimer.h"
#include "engine/media/GVParticle.h"

#include <cstdint>
#include <list>
#include <string>

// One source of particles of an effect: it spawns textured, coloured square
// particles at its emission rate inside its start rectangle (fractions of the
// 1024 x 768 design space), moves them with speed, acceleration, a turn of
// their path and gravity, and draws them with the particle manager's texture
// of its texture name. Setters take one effect-file line's values in file
// order; getters write them through pointers.
class GVParticleEmitter
{
public:
    GVParticleEmitter();
    GVParticleEmitter(const GVParticleEmitter&) = delete;
    GVParticleEmitter& operator=(const GVParticleEmitter&) = delete;

    // A rate typed into an effect file could ask for millions of particles in
    // one frame; more than this many per update are not spawned.
    static constexpr int kMaxSpawnPerUpdate = 10000;
    // The most particles one emitter holds at a time: what one update may make
    // (it makes one more than its count). The game's effects stay far below it
    // (the densest holds about 1 200); an editor rate of 100 000 a second with
    // 30-second lives would otherwise pile up millions and freeze the preview,
    // while at the bound a frame of default-size particles stays within 1/30 s
    // on the software device (bench/media). At the bound new particles are not
    // made, and the emitter logs it once.
    static constexpr size_t kMaxLiveParticles = kMaxSpawnPerUpdate + 1;

    // Spawns what the time since the last update allows (up to the bound),
    // then moves every particle and drops the dead ones.
    void Update();
    // Draws the particles when renderable and the texture is known. The caller
    // has switched texturing on.
    void Render();
    // Empties the particle list and puts every parameter back to its default
    // (used right before the emitter is destroyed).
    void Reset();
    // Empties the particle list, restarts the timer and emission.
    void Restart();

    void SetName(std::string name) { m_Name = std::move(name); }
    std::string GetName() const { return m_Name; }
    void SetRenderable(int renderable) { m_Renderable = renderable; }
    void GetRenderable(int* renderable) const { *renderable = m_Renderable; }
    void SetEmission(int emission) { m_Emission = emission; }
    int GetEmission() const { return m_Emission; }
    void SetLife(float min, float max);
    void GetLife(float* min, float* max) const;
    void SetDirection(float degrees) { m_Direction = degrees; }
    void GetDirection(float* degrees) const { *degrees = m_Direction; }
    void SetSpread(float degrees) { m_Spread = degrees; }
    void GetSpread(float* degrees) const { *degrees = m_Spread; }
    void SetSpeedLin(float min, float max);
    void GetSpeedLin(float* min, float* max) const;
    void SetSpeedAng(float min, float max);
    void GetSpeedAng(float* min, float* max) const;
    void SetGravity(float x, float y);
    void GetGravity(float* x, float* y) const;
    void SetAccelLin(float min, float max);
    void GetAccelLin(float* min, float* max) const;
    void SetAccelAng(float min, float max);
    void GetAccelAng(float* min, float* max) const;
    void SetSize(float start, float end, float variance);
    void GetSize(float* start, float* end, float* variance) const;
    void SetSpin(float start, float end, float variance);
    void GetSpin(float* start, float* end, float* variance) const;
    void SetAlpha(float start, float end, float variance);
    void GetAlpha(float* start, float* end, float* variance) const;
    void SetBeginColor(uint8_t r, uint8_t g, uint8_t b, int variance);
    void GetBeginColor(uint8_t* r, uint8_t* g, uint8_t* b, int* variance) const;
    void SetEndColor(uint8_t r, uint8_t g, uint8_t b, int variance);
    void GetEndColor(uint8_t* r, uint8_t* g, uint8_t* b, int* variance) const;
    void SetTexture(std::string texture) { m_Texture = std::move(texture); }
    std::string GetTexture() const { return m_Texture; }
    void SetStartMin(GVVector2 start) { m_StartMin = start; }
    void GetStartMin(GVVector2* start) const { *start = m_StartMin; }
    void SetStartMax(GVVector2 start) { m_StartMax = start; }
    void GetStartMax(GVVector2* start) const { *start = m_StartMax; }

    int IsEmitting() const { return m_Emitting; }
    void SetEmitting(int emitting) { m_Emitting = emitting; }
    const std::list<GVParticle>& GetParticles() const { return m_Particles; }
    float GetAccumulator() const { return m_Accumulator; }

private:
    struct Range
    {
        float Min = 0.0f;
        float Max = 0.0f;
    };
    struct Ramp
    {
        float Start = 0.0f;
        float End = 0.0f;
        float Variance = 0.0f;
    };
    struct Rgb
    {
        uint8_t R = 0;
        uint8_t G = 0;
        uint8_t B = 0;
    };

    static void Read(const Range& range, float* min, float* max);
    static void Read(const Ramp& ramp, float* start, float* end, float* variance);
    void SetDefaults();
    void Spawn();
    // scale: the particle manager's window scale.
    void UpdateParticle(GVParticle& particle, float dt, GVVector2 scale) const;

    std::string m_Name;
    int m_Renderable = 1;
    int m_Emission = 250;
    Range m_Life;
    float m_Direction = 0.0f;
    float m_Spread = 0.0f;
    Range m_SpeedLin;
    Range m_SpeedAng;
    GVVector2 m_Gravity;
    Range m_AccelLin;
    Range m_AccelAng;
    Ramp m_Size;
    Ramp m_Spin;
    Ramp m_Alpha;
    Rgb m_BeginColor;
    Rgb m_EndColor;
    int m_BeginColorVariance = 0;
    int m_EndColorVariance = 0;
    std::string m_Texture;
    GVVector2 m_StartMin;
    GVVector2 m_StartMax;
    int m_Emitting = 1;
    std::list<GVParticle> m_Particles;
    bool m_BoundLogged = false;
    float m_Accumulator = 0.0f;
    GVTimer m_Timer;
};
