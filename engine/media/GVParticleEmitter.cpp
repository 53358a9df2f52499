/*
 * Spawns, moves and draws the particles of one emitter. Update turns elapsed time into a number of
 * new particles, Spawn draws their random start values, and UpdateParticle then works out size,
 * colour and window corners from each particle's age, after which expired ones are erased. Render
 * only draws what the last Update computed. The math service and the particle manager are used
 * without a null test, so both must exist before the first Update, while a missing render system
 * merely draws nothing.
 */
#include "engine/media/GVParticleEmitter.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVMath.h"
#include "engine/core/GVServices.h"
#include "engine/media/GVParticleManager.h"
#include "engine/render/GVIRenderSystem.h"

#include <climits>

namespace
{
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

// Truncation toward zero that stays defined for values no int can hold (an
// effect file may give any number): NaN gives 0, the rest saturates.
int Trunc(float value)
{
    if (value != value)
        return 0;
    // Casting a float outside the int range is undefined in C++, so both ends are caught first.
    // The upper test uses 2^31 because INT_MAX itself has no exact float value.
    if (value <= -2147483648.0f)
        return INT_MIN;
    if (value >= 2147483648.0f)
        return INT_MAX;
    return static_cast<int>(value);
}

// A colour channel keeps the low 8 bits, as a byte store does.
uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

float Lerp(float min, float max, float r) { return min + r * (max - min); }

float Rand() { return g_pMath->RandUnit(); }
}

GVParticleEmitter::GVParticleEmitter()
{
    // SetDefaults leaves the timer alone, so it is started separately.
    SetDefaults();
    m_Timer.Start();
}

void GVParticleEmitter::SetDefaults()
{
    m_Name = "EMITER_0";
    m_Renderable = 1;
    m_Emission = 250;
    m_Life = {1.5f, 3.0f};
    m_Direction = 90.0f;
    m_Spread = 360.0f;
    m_SpeedLin = {20.0f, 50.0f};
    m_SpeedAng = {0.0f, 0.0f};
    m_Gravity = {0.0f, 0.0f};
    m_AccelLin = {10.0f, 55.0f};
    m_AccelAng = {0.0f, 0.0f};
    m_Size = {25.0f, 10.0f, 5.0f};
    m_Spin = {0.0f, 0.0f, 0.0f};
    m_Alpha = {1.0f, 0.0f, 0.01f};
    m_BeginColor = {255, 255, 0};
    m_EndColor = {255, 0, 255};
    m_BeginColorVariance = 25;
    m_EndColorVariance = 25;
    m_Texture = "NO_TEXTURE_!";
    // Start positions are fractions of the design space: 0.5 becomes 512 across and 384 up in
    // Spawn. Equal minimum and maximum make every particle start at that one point.
    m_StartMin = {0.5f, 0.5f};
    m_StartMax = {0.5f, 0.5f};
    m_Emitting = 1;
    m_Accumulator = 0.0f;
}

// Also discards the name, texture and every other setting SetDefaults covers; Restart is the one
// that keeps them.
void GVParticleEmitter::Reset()
{
    m_Particles.clear();
    SetDefaults();
}

// Begins the effect again with its current settings. Clearing the accumulator keeps time gathered
// earlier from being paid out as particles.
void GVParticleEmitter::Restart()
{
    m_Particles.clear();
    m_Timer.Start();
    m_Accumulator = 0.0f;
    m_Emitting = 1;
}

void GVParticleEmitter::Update()
{
    // The timer is advanced before its delta is read; that one delta drives both the spawning and
    // the ageing below.
    m_Timer.Update();
    const float dt = m_Timer.GetDelta();
    m_Accumulator += dt;
    if (m_Emitting)
    {
        // The accumulator holds seconds not yet turned into particles. With an emission of 250,
        // 0.018 s gives 4.5, so n is 4; 4/250 = 0.016 s is taken off and 0.002 s carries over to
        // the next update.
        int n = Trunc(m_Accumulator * static_cast<float>(m_Emission));
        // With 0 or 1 nothing is spawned and the accumulator keeps growing.
        if (n > 1)
        {
            // A long frame is spread out: only the capped count is paid for below, and the
            // remaining time stays in the accumulator for later updates. The division by
            // m_Emission cannot meet zero, since an emission of 0 never gets n above 1.
            if (n > kMaxSpawnPerUpdate)
                n = kMaxSpawnPerUpdate;
            m_Accumulator -= static_cast<float>(n) * (1.0f / static_cast<float>(m_Emission));
            // Particles over the bound are dropped, not owed: when room frees
            // up there is no burst.
            for (int i = 0; i <= n; ++i)
            {
                if (m_Particles.size() >= kMaxLiveParticles)
                {
                    m_Accumulator = 0.0f;
                    if (!m_BoundLogged)
                        GetLog()->Warning("Particle emitter %s holds %zu particles, the most it may: no more are made "
                                          "until some die.",
                                          m_Name.c_str(), kMaxLiveParticles);
                    // Limits the warning to one; neither Reset nor Restart clears the flag.
                    m_BoundLogged = true;
                    break;
                }
                Spawn();
            }
        }
    }
    // The window scale is read once for all the particles of the update.
    const GVParticleManager* manager = GetParticleManager();
    const GVVector2 scale{manager->GetScaleX(), manager->GetScaleY()};
    for (auto it = m_Particles.begin(); it != m_Particles.end();)
    {
        // Particles spawned a moment ago go through this too, which gives them a position and
        // corners before Render sees them.
        UpdateParticle(*it, dt, scale);
        // Written so that a life that is not a number also ends.
        if (!(it->Remaining > 0.0f))
            it = m_Particles.erase(it);
        else
            ++it;
    }
}

void GVParticleEmitter::Spawn()
{
    GVParticle& p = m_Particles.emplace_back();
    // The random draws come in this order; effects look the same only if it holds.
    p.Life = Lerp(m_Life.Min, m_Life.Max, Rand());
    p.Remaining = p.Life;
    p.Age = 0.0f;

    // The spread is centred on the direction. With the defaults 90 and 360, a draw of 0.25 gives
    // 90 + 90 - 180 = 0 degrees.
    p.Angle = m_Direction + Rand() * m_Spread - m_Spread * 0.5f;
    const float a = p.Angle * kDegreesToRadians;
    float ux = g_pMath->Cos(a);
    float uy = g_pMath->Sin(a);
    const float length = g_pMath->Sqrt(ux * ux + uy * uy);
    // Scales the direction to unit length so that the speed drawn below is the real one; the test
    // avoids dividing by almost zero.
    if (length > 0.000001f)
    {
        ux /= length;
        uy /= length;
    }
    const float speed = Lerp(m_SpeedLin.Min, m_SpeedLin.Max, Rand());
    p.Velocity = {ux * speed, uy * speed};
    p.AngularSpeed = Lerp(m_SpeedAng.Min, m_SpeedAng.Max, Rand());
    const float accel = Lerp(m_AccelLin.Min, m_AccelLin.Max, Rand());
    p.Acceleration = {ux * accel, uy * accel};
    p.AngularAcceleration = Lerp(m_AccelAng.Min, m_AccelAng.Max, Rand());

    // The variance is added on top of the base value, not spread around it: start 25 with variance
    // 5 and a draw of 0.5 gives 27.5. Start and end have separate draws.
    p.SizeStart = m_Size.Start + Rand() * m_Size.Variance;
    p.SizeEnd = m_Size.End + Rand() * m_Size.Variance;
    p.SpinStart = m_Spin.Start + Rand() * m_Spin.Variance;
    p.SpinEnd = m_Spin.End + Rand() * m_Spin.Variance;

    // Alpha is a fraction of 255 and wraps when out of range: 2.0 gives 510, stored as 254.
    p.ColorStart = GVColor(m_BeginColor.R, m_BeginColor.G, m_BeginColor.B, Byte(Trunc(m_Alpha.Start * 255.0f)));
    p.ColorEnd = GVColor(m_EndColor.R, m_EndColor.G, m_EndColor.B, Byte(Trunc(m_Alpha.End * 255.0f)));
    p.Size = p.SizeStart;
    p.Color = p.ColorStart;

    // y is drawn before x.
    p.Origin.y = Lerp(m_StartMin.y, m_StartMax.y, Rand()) * kDesignHeight;
    p.Origin.x = Lerp(m_StartMin.x, m_StartMax.x, Rand()) * kDesignWidth;
}

// Computes the state directly from the age instead of adding small steps, so frame length does not
// bend the path. Only Remaining and Age carry over between calls.
void GVParticleEmitter::UpdateParticle(GVParticle& p, float dt, GVVector2 scale) const
{
    p.Remaining -= dt;
    // A finished particle returns with its other fields untouched, as Update erases it next. This
    // also keeps a life of 0 from reaching the division below.
    if (!(p.Remaining > 0.0f))
        return;
    p.Age += dt;
    // Runs from 0 at birth towards 1 at death: with a life of 2 and 1.5 remaining, t is 0.25.
    const float t = 1.0f - p.Remaining / p.Life;

    p.Size = p.SizeStart + (p.SizeEnd - p.SizeStart) * t;
    auto channel = [t](uint8_t start, uint8_t end) {
        // The difference is signed, so fading down works: from 255 to 0 at t 0.25 it is -63.75,
        // cut to -63, which gives 192.
        return Byte(start + Trunc(static_cast<float>(end - start) * t));
    };
    p.Color = GVColor(channel(p.ColorStart.R, p.ColorEnd.R), channel(p.ColorStart.G, p.ColorEnd.G),
                      channel(p.ColorStart.B, p.ColorEnd.B), channel(p.ColorStart.A, p.ColorEnd.A));

    const float age = p.Age;
    const float dx = (p.Velocity.x + 0.5f * p.Acceleration.x * age) * age;
    const float dy = (p.Velocity.y + 0.5f * p.Acceleration.y * age) * age;
    // The whole displacement turns about the origin, so angular speed bends the path. At 90
    // degrees per second and age 1, a displacement of (50, 0) becomes (0, 50). Gravity is added
    // after the turn and keeps its direction.
    const float theta = (p.AngularSpeed + p.AngularAcceleration * age) * age * kDegreesToRadians;
    const float c = g_pMath->Cos(theta);
    const float s = g_pMath->Sin(theta);
    // Gravity is not halved: it is a displacement per second squared as the
    // editor shows it.
    const float x = p.Origin.x + (dx * c - dy * s) + m_Gravity.x * age * age;
    const float y = p.Origin.y + (dx * s + dy * c) + m_Gravity.y * age * age;

    p.Position = {x * scale.x, y * scale.y};
    // Each axis has its own scale, so the quad stretches with the window. Size 20 at scale 1.5
    // gives a half width of 15, and a centre at 300 spans 285 to 315.
    const float hx = p.Size * scale.x * 0.5f;
    const float hy = p.Size * scale.y * 0.5f;
    const int left = Trunc(p.Position.x - hx);
    const int bottom = Trunc(p.Position.y - hy);
    const int right = Trunc(p.Position.x + hx);
    const int top = Trunc(p.Position.y + hy);
    p.Corners[0] = {left, bottom};
    p.Corners[1] = {right, bottom};
    p.Corners[2] = {right, top};
    p.Corners[3] = {left, top};
}

void GVParticleEmitter::Render()
{
    if (!m_Renderable)
        return;
    GVIRenderTexture* texture = GetParticleManager()->FindTexture(m_Texture);
    GVIRenderSystem* renderSystem = GetRenderSystem();
    // An unknown texture skips drawing only; Update goes on moving the particles.
    if (!texture || !renderSystem)
        return;
    renderSystem->SetTexture(texture);
    for (const GVParticle& p : m_Particles)
    {
        renderSystem->SetColor(p.Color);
        renderSystem->DrawTexturedQuad(nullptr, p.Corners[0].x, p.Corners[0].y, p.Corners[1].x, p.Corners[1].y,
                                       p.Corners[2].x, p.Corners[2].y, p.Corners[3].x, p.Corners[3].y, 0.0f);
        renderSystem->DrawPoint(Trunc(p.Position.x), Trunc(p.Position.y), 0.0f);
    }
}

// Shared by the range getters; both pointers are written unconditionally and must not be null.
void GVParticleEmitter::Read(const Range& range, float* min, float* max)
{
    *min = range.Min;
    *max = range.Max;
}

void GVParticleEmitter::Read(const Ramp& ramp, float* start, float* end, float* variance)
{
    *start = ramp.Start;
    *end = ramp.End;
    *variance = ramp.Variance;
}

// Values are stored unchecked and used by Spawn, so living particles keep the life they drew.
void GVParticleEmitter::SetLife(float min, float max) { m_Life = {min, max}; }
void GVParticleEmitter::GetLife(float* min, float* max) const { Read(m_Life, min, max); }
void GVParticleEmitter::SetSpeedLin(float min, float max) { m_SpeedLin = {min, max}; }
void GVParticleEmitter::GetSpeedLin(float* min, float* max) const { Read(m_SpeedLin, min, max); }
void GVParticleEmitter::SetSpeedAng(float min, float max) { m_SpeedAng = {min, max}; }
void GVParticleEmitter::GetSpeedAng(float* min, float* max) const { Read(m_SpeedAng, min, max); }
void GVParticleEmitter::SetAccelLin(float min, float max) { m_AccelLin = {min, max}; }
void GVParticleEmitter::GetAccelLin(float* min, float* max) const { Read(m_AccelLin, min, max); }
void GVParticleEmitter::SetAccelAng(float min, float max) { m_AccelAng = {min, max}; }
void GVParticleEmitter::GetAccelAng(float* min, float* max) const { Read(m_AccelAng, min, max); }
// Unlike the settings copied at spawn, gravity is read on every update and multiplied by the
// squared age, so a change shifts living particles at once, as if it had applied since their
// birth.
void GVParticleEmitter::SetGravity(float x, float y) { m_Gravity = {x, y}; }
void GVParticleEmitter::GetGravity(float* x, float* y) const
{
    *x = m_Gravity.x;
    *y = m_Gravity.y;
}
void GVParticleEmitter::SetSize(float start, float end, float variance) { m_Size = {start, end, variance}; }
void GVParticleEmitter::GetSize(float* start, float* end, float* variance) const { Read(m_Size, start, end, variance); }
void GVParticleEmitter::SetSpin(float start, float end, float variance) { m_Spin = {start, end, variance}; }
void GVParticleEmitter::GetSpin(float* start, float* end, float* variance) const { Read(m_Spin, start, end, variance); }
void GVParticleEmitter::SetAlpha(float start, float end, float variance) { m_Alpha = {start, end, variance}; }
void GVParticleEmitter::GetAlpha(float* start, float* end, float* variance) const { Read(m_Alpha, start, end, variance); }
// Spawn copies the colour into each particle, so a change shows only on later ones.
void GVParticleEmitter::SetBeginColor(uint8_t r, uint8_t g, uint8_t b, int variance)
{
    m_BeginColor = {r, g, b};
    m_BeginColorVariance = variance;
}
void GVParticleEmitter::GetBeginColor(uint8_t* r, uint8_t* g, uint8_t* b, int* variance) const
{
    *r = m_BeginColor.R;
    *g = m_BeginColor.G;
    *b = m_BeginColor.B;
    *variance = m_BeginColorVariance;
}
void GVParticleEmitter::SetEndColor(uint8_t r, uint8_t g, uint8_t b, int variance)
{
    m_EndColor = {r, g, b};
    m_EndColorVariance = variance;
}
void GVParticleEmitter::GetEndColor(uint8_t* r, uint8_t* g, uint8_t* b, int* variance) const
{
    *r = m_EndColor.R;
    *g = m_EndColor.G;
    *b = m_EndColor.B;
    *variance = m_EndColorVariance;
}
