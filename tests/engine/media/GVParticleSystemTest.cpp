/*
 * Checks the simulation of particles: how many an emitter makes, which random draw feeds which
 * property, how size, colour and position follow the age, and when a system ends. Time comes only
 * from a fake clock, and each test moves it before it calls Update, which takes no time argument.
 * Random numbers come from a fixed list, so expected values can be worked out by hand. The
 * installed manager supplies the scale that turns positions in a 1024 x 768 design into window
 * pixels.
 */
#include "engine/media/GVParticleSystem.h"

#include "engine/core/GVServices.h"
#include "engine/media/GVParticleManager.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FixedRandom.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Emitter angles are in degrees, while std::cos and std::sin take radians.
constexpr float kRadians = 3.14159265f / 180.0f;

// An emitter whose particles neither move nor vary: life, size and start given.
void MakeStill(GVParticleEmitter& e, float life, float size)
{
    // Equal ends make a range of width zero, so the random draw has no influence on the value.
    e.SetLife(life, life);
    e.SetSpeedLin(0.0f, 0.0f);
    e.SetAccelLin(0.0f, 0.0f);
    // The arguments are start size, end size and variation. A test that wants a changing size must
    // call SetSize again after this helper.
    e.SetSize(size, size, 0.0f);
}

// A particle manager installed behind the accessor and a clock that moves only
// when a frame says so.
class ParticleTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the manager goes before the scope that installed
    // it.
    ParticleTest() { scope.Set(&manager); }

    // Serves emitters and systems alike. The clock must move first, since Update finds the elapsed
    // time by itself.
    template <typename T> void Frame(T& updated, uint32_t ms)
    {
        clock.AdvanceMs(ms);
        updated.Update();
    }

    // Three particles in one 250 ms frame (rate 8: n = 2), then no more.
    void SpawnThree(GVParticleEmitter& emitter)
    {
        emitter.SetEmission(8);
        Frame(emitter, 250);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(3u, emitter.GetParticles().size());
        // Later frames now only age these three. They are already 0.25 s old here, because the
        // frame that makes particles also ages them.
        emitter.SetEmitting(0);
    }

    FakeClock clock{1000};
    ServiceOverride scope;
    GVParticleManager manager;
};
}

TEST_F(ParticleTest, SpawnCountsFollowTheEmissionRate)
{
    FixedRandom random({0.5f});
    // n = trunc(gathered seconds x rate); only n > 1 spawns, and then n + 1
    // particles. The clock counts whole milliseconds: 60 frames a second are
    // 17, 16 and 17 ms.
    const std::vector<uint32_t> sixty = {17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17,
                                         17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17};
    // Twelve frames are 200 ms, and 0.2 s x 10 gives n = 2, so 3 particles. After eleven frames it
    // is 183 ms, n = 1: nothing is made and the time goes on gathering.
    std::vector<int> tenPerSecond(24, 0);
    tenPerSecond[11] = tenPerSecond[23] = 3; // every 0.2 s
    // Frames of 100 ms at rate 1 reach n = 2 with the twentieth, which is index 19.
    std::vector<int> onePerSecond(21, 0);
    onePerSecond[19] = 3; // once two seconds have gathered
    // The part of a particle left over is carried on. At rate 250 the first 17 ms give 4.25, so n
    // = 4 and 5 particles, with 0.25 kept; these remainders add up to a whole one in the sixth
    // frame, which makes 6.
    const struct
    {
        int emission;
        std::vector<uint32_t> frameMs;
        // At rate 60 the frames gather 1.02, then 1.98, then 3.0, so only every third one makes
        // particles, four at a time. Rates of zero and below make none.
        std::vector<int> spawned;
    } cases[] = {
        {250, std::vector<uint32_t>(sixty.begin(), sixty.begin() + 12), {5, 5, 5, 5, 5, 6, 5, 5, 5, 5, 5, 6}},
        {60, std::vector<uint32_t>(sixty.begin(), sixty.begin() + 6), {0, 0, 4, 0, 0, 4}},
        {10, sixty, tenPerSecond},
        {1, std::vector<uint32_t>(21, 100), onePerSecond},
        {0, std::vector<uint32_t>(30, 100), std::vector<int>(30, 0)},
        {-50, std::vector<uint32_t>(30, 100), std::vector<int>(30, 0)},
    };
    for (const auto& c : cases)
    {
        // A new emitter for each case, so no gathered time passes from one to the next.
        GVParticleEmitter emitter;
        // With a life of 100 s nothing dies during a case, so the growth of the list equals the
        // number made.
        MakeStill(emitter, 100.0f, 10.0f);
        emitter.SetEmission(c.emission);
        std::vector<int> spawned;
        size_t before = 0;
        for (uint32_t ms : c.frameMs)
        {
            Frame(emitter, ms);
            spawned.push_back(static_cast<int>(emitter.GetParticles().size() - before));
            before = emitter.GetParticles().size();
        }
        EXPECT_EQ(c.spawned, spawned) << "emission " << c.emission;
    }
}

TEST_F(ParticleTest, AHugeRateIsCappedPerFrame)
{
    FixedRandom random({0.5f});
    GVParticleEmitter emitter;
    MakeStill(emitter, 0.01f, 1.0f);
    // Close to the largest int, so rate times seconds must be limited before it becomes a loop
    // count.
    emitter.SetEmission(2000000000);
    Frame(emitter, 1000);
    // Spawned and, with their short life, already gone: the update ended.
    EXPECT_TRUE(emitter.GetParticles().empty());
    // The list is empty by now, so the draws are the evidence: the count is capped at 10000, one
    // more is made as usual, and each particle takes twelve draws.
    EXPECT_EQ(10001 * 12, random.Draws());
}

TEST_F(ParticleTest, TheRandomDrawsComeInTheirOrder)
{
    // Twelve different values, so each property shows which draw it was made from. Reordering the
    // draws in the emitter breaks the checks below.
    const std::vector<float> r = {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f,
                                  0.35f, 0.40f, 0.45f, 0.50f, 0.55f, 0.60f};
    FixedRandom random(r);
    GVParticleEmitter emitter;
    emitter.SetLife(1.0f, 3.0f);
    emitter.SetDirection(30.0f);
    emitter.SetSpread(100.0f);
    emitter.SetSpeedLin(10.0f, 20.0f);
    emitter.SetSpeedAng(1.0f, 11.0f);
    emitter.SetAccelLin(100.0f, 200.0f);
    emitter.SetAccelAng(-4.0f, 6.0f);
    emitter.SetSize(20.0f, 5.0f, 10.0f);
    emitter.SetSpin(1.0f, 2.0f, 100.0f);
    emitter.SetAlpha(0.5f, 0.25f, 0.0f);
    emitter.SetStartMin(GVVector2{0.25f, 0.5f});
    emitter.SetStartMax(GVVector2{0.75f, 1.0f});
    SpawnThree(emitter);
    EXPECT_EQ(36, random.Draws()); // twelve for each particle

    const GVParticle& p = emitter.GetParticles().front();
    EXPECT_FLOAT_EQ(1.0f + 0.05f * 2.0f, p.Life);
    // The spread is centred on the direction: 30 + 10 - 50 = -10 degrees. This one angle sets the
    // direction of both speed and acceleration.
    const float angle = 30.0f + 0.10f * 100.0f - 50.0f;
    EXPECT_FLOAT_EQ(angle, p.Angle);
    const float speed = 10.0f + 0.15f * 10.0f;
    EXPECT_NEAR(std::cos(angle * kRadians) * speed, p.Velocity.x, 1e-4f);
    EXPECT_NEAR(std::sin(angle * kRadians) * speed, p.Velocity.y, 1e-4f);
    EXPECT_FLOAT_EQ(1.0f + 0.20f * 10.0f, p.AngularSpeed);
    const float accel = 100.0f + 0.25f * 100.0f;
    EXPECT_NEAR(std::cos(angle * kRadians) * accel, p.Acceleration.x, 1e-3f);
    EXPECT_NEAR(std::sin(angle * kRadians) * accel, p.Acceleration.y, 1e-3f);
    EXPECT_FLOAT_EQ(-4.0f + 0.30f * 10.0f, p.AngularAcceleration);
    // Start and end size share the variation of 10 but take a draw each: 23.5 and 9. Spin works
    // the same way.
    EXPECT_FLOAT_EQ(20.0f + 0.35f * 10.0f, p.SizeStart);
    EXPECT_FLOAT_EQ(5.0f + 0.40f * 10.0f, p.SizeEnd);
    EXPECT_FLOAT_EQ(1.0f + 0.45f * 100.0f, p.SpinStart);
    EXPECT_FLOAT_EQ(2.0f + 0.50f * 100.0f, p.SpinEnd);
    // The start is a fraction of the 1024 x 768 design, and y is drawn before x: 0.775 x 768 =
    // 595.2, then 0.55 x 1024 = 563.2.
    EXPECT_FLOAT_EQ((0.5f + 0.55f * 0.5f) * 768.0f, p.Origin.y);
    EXPECT_FLOAT_EQ((0.25f + 0.60f * 0.5f) * 1024.0f, p.Origin.x);
    // Alpha is cut, not rounded: 0.5 x 255 = 127.5 becomes 127 and 63.75 becomes 63. It takes none
    // of the twelve draws.
    EXPECT_EQ(GVColor(255, 255, 0, 127), p.ColorStart);
    EXPECT_EQ(GVColor(255, 0, 255, 63), p.ColorEnd);
}

TEST_F(ParticleTest, SizeAndColourFollowTheAge)
{
    FixedRandom random({0.5f});
    GVParticleEmitter emitter;
    MakeStill(emitter, 1.5f, 0.0f);
    emitter.SetSize(25.0f, 10.0f, 0.0f);
    SpawnThree(emitter);
    Frame(emitter, 250);
    Frame(emitter, 250);
    // Three frames of 250 ms, the spawning one included, bring the particle to half of its 1.5 s.
    const GVParticle& p = emitter.GetParticles().front();
    EXPECT_FLOAT_EQ(0.75f, p.Age);
    // Half of the way from 25 to 10. For the colours below, the change of 127.5 is cut to 127, so
    // falling green ends at 255 - 127 = 128 and rising blue at 127.
    EXPECT_FLOAT_EQ(17.5f, p.Size);
    // From (255, 255, 0) with alpha 1 to (255, 0, 255) with alpha 0, halfway.
    EXPECT_EQ(GVColor(255, 128, 127, 128), p.Color);

    // At the end of its life the particle is gone.
    Frame(emitter, 750);
    // The age is now exactly 1.5 s: a particle dies on reaching its life, not only after passing
    // it.
    EXPECT_TRUE(emitter.GetParticles().empty());
}

TEST_F(ParticleTest, PositionsAtGivenAges)
{
    FixedRandom random({0.5f});
    const struct
    {
        const char* what;
        float gravityY;
        float speed;
        float accel;
        float angularSpeed;
        uint32_t ageMs;
        // The start is the middle of the design, (512, 384). Gravity of -100 gives y = 384 - 100 =
        // 284 after one second and 384 - 400 = -16 after two.
        float x;
        // The turning path swings the 12 pixels from +x to +y around the start: (512, 384 + 12).
        float y;
    } cases[] = {
        // Gravity is not halved: 100 pixels in the first second, 400 in two.
        {"gravity, 1 s", -100.0f, 0.0f, 0.0f, 0.0f, 1000, 512.0f, 284.0f},
        {"gravity, 2 s", -100.0f, 0.0f, 0.0f, 0.0f, 2000, 512.0f, -16.0f},
        // (10 + 0.5 x 4 x 1) x 1 = 12 pixels along +x ...
        {"speed and acceleration", 0.0f, 10.0f, 4.0f, 0.0f, 1000, 524.0f, 384.0f},
        // ... turned by 90 degrees after one second at 90 degrees a second.
        {"a turning path", 0.0f, 10.0f, 4.0f, 90.0f, 1000, 512.0f, 396.0f},
    };
    for (const auto& c : cases)
    {
        GVParticleEmitter emitter;
        MakeStill(emitter, 10.0f, 8.0f);
        emitter.SetDirection(0.0f);
        emitter.SetSpread(0.0f);
        emitter.SetGravity(0.0f, c.gravityY);
        emitter.SetSpeedLin(c.speed, c.speed);
        emitter.SetAccelLin(c.accel, c.accel);
        emitter.SetSpeedAng(c.angularSpeed, c.angularSpeed);
        SpawnThree(emitter);
        // Starts at 250 because SpawnThree has already aged the particles by that much; an age of
        // 1000 ms needs three more frames.
        for (uint32_t ms = 250; ms < c.ageMs; ms += 250)
            Frame(emitter, 250);
        const GVParticle& p = emitter.GetParticles().front();
        EXPECT_FLOAT_EQ(static_cast<float>(c.ageMs) * 0.001f, p.Age) << c.what;
        EXPECT_NEAR(c.x, p.Position.x, 1e-3f) << c.what;
        EXPECT_NEAR(c.y, p.Position.y, 1e-3f) << c.what;
    }
}

TEST_F(ParticleTest, CornersAreScaledToTheWindow)
{
    FixedRandom random({0.5f});
    // Both the position and the size are scaled: (100, 96) becomes (50, 48) and the size of 20
    // becomes 10.
    manager.SetScale(0.5f, 0.5f);
    GVParticleEmitter emitter;
    MakeStill(emitter, 10.0f, 20.0f);
    // Design position (100, 96).
    emitter.SetStartMin(GVVector2{100.0f / 1024.0f, 0.125f});
    emitter.SetStartMax(GVVector2{100.0f / 1024.0f, 0.125f});
    SpawnThree(emitter);
    const GVParticle& p = emitter.GetParticles().front();
    EXPECT_FLOAT_EQ(50.0f, p.Position.x);
    EXPECT_FLOAT_EQ(48.0f, p.Position.y);
    // Half of the scaled size, 5 pixels, on each side of (50, 48). The order runs around the
    // square from its smallest x and y.
    const int corners[4][2] = {{45, 43}, {55, 43}, {55, 53}, {45, 53}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(corners[i][0], p.Corners[i].x) << i;
        EXPECT_EQ(corners[i][1], p.Corners[i].y) << i;
    }
}

TEST_F(ParticleTest, ASystemStopsEmittingAfterItsLifetimeAndIsThenRemoved)
{
    FixedRandom random({0.5f});
    auto* removed = new GVParticleSystem;
    auto* kept = new GVParticleSystem;
    for (GVParticleSystem* system : {removed, kept})
    {
        system->SetLifetime(2.0f);
        MakeStill(*system->AddEmitter(), 0.5f, 4.0f);
        system->Emitters()[0]->SetEmission(30);
        manager.Systems().push_back(system);
    }
    // Once finished, this system is deleted by the manager during UpdateAll, so the pointer must
    // not be used after the loop.
    removed->SetAutoRemove(1);

    // Zero means not seen yet, which is why the frames count from 1.
    int stoppedAt = 0;
    int finishedAt = 0;
    for (int frame = 1; frame <= 40; ++frame)
    {
        clock.AdvanceMs(100);
        manager.UpdateAll();
        if (!stoppedAt && !kept->Emitters()[0]->IsEmitting())
            stoppedAt = frame;
        if (!finishedAt && kept->IsFinished())
            finishedAt = frame;
    }
    // The first update at 2.0 s stops emission; the last particles (0.5 s) die
    // five frames later.
    EXPECT_EQ(20, stoppedAt);
    EXPECT_GE(finishedAt, 25);
    EXPECT_LE(finishedAt, 26);
    // Both systems ran out alike, but only the one marked for auto-removal has left the list.
    ASSERT_EQ(1u, manager.Systems().size());
    EXPECT_EQ(kept, manager.Systems().front());

    // Restarted, the finished system emits again.
    kept->Restart();
    // Restart clears the finished state at once, before any update.
    EXPECT_EQ(0, kept->IsFinished());
    clock.AdvanceMs(100);
    manager.UpdateAll();
    EXPECT_FALSE(kept->Emitters()[0]->GetParticles().empty());
    EXPECT_EQ(0, kept->IsFinished());
}

TEST_F(ParticleTest, AnEndlessSystemNeverFinishes)
{
    FixedRandom random({0.5f});
    GVParticleSystem system;
    // A negative lifetime means no end. Each frame of 1 s outlasts the particles' 0.5 s, yet an
    // emitter with nothing alive does not finish the system.
    system.SetLifetime(-1.0f);
    MakeStill(*system.AddEmitter(), 0.5f, 4.0f);
    for (int frame = 0; frame < 200; ++frame)
        Frame(system, 1000);
    EXPECT_EQ(1, system.Emitters()[0]->IsEmitting());
    EXPECT_EQ(0, system.IsFinished());
}

TEST_F(ParticleTest, ASystemWithoutEmittersIsFinishedAtOnce)
{
    GVParticleSystem system;
    // A single short frame is enough, since there are no emitters to wait for.
    Frame(system, 16);
    EXPECT_EQ(1, system.IsFinished());
}

TEST_F(ParticleTest, ClearingASystemDropsItsEmittersAndResetsItsLifetime)
{
    FixedRandom random({0.5f});
    GVParticleSystem system;
    system.SetLifetime(-1.0f);
    system.SetAutoRemove(1);
    system.AddEmitter();
    system.AddEmitter();
    // Sets the start range, as min x, min y, max x, max y, on emitters that were added before the
    // call.
    system.SetStartRect(0.1f, 0.2f, 0.3f, 0.4f);
    GVVector2 min, max;
    system.Emitters()[1]->GetStartMin(&min);
    system.Emitters()[1]->GetStartMax(&max);
    EXPECT_EQ(0.1f, min.x);
    EXPECT_EQ(0.2f, min.y);
    EXPECT_EQ(0.3f, max.x);
    EXPECT_EQ(0.4f, max.y);
    system.Clear();
    EXPECT_TRUE(system.Emitters().empty());
    EXPECT_EQ(10.0f, system.GetLifetime());
    // Clear resets the lifetime to 10 s and stops the timer, but the auto-remove flag survives.
    EXPECT_EQ(1, system.GetAutoRemove());
    EXPECT_FALSE(system.GetTimer().IsRunning());
}

TEST_F(ParticleTest, AnEmitterHoldsAtMostItsBoundOfLiveParticlesAndSaysSoOnce)
{
    LogCapture log;
    FixedRandom random({0.5f});
    GVParticleEmitter emitter;
    emitter.SetName("FLOOD");
    MakeStill(emitter, 30.0f, 4.0f);
    // Rates the editor accepts: 100 000 a second, every particle living 30 s.
    emitter.SetEmission(100000);
    // 100000 x 0.1 s makes n = 10000, so the first frame already fills the emitter with 10001. The
    // other 19 find it full, and in these two seconds nothing dies.
    for (int frame = 0; frame < 20; ++frame)
        Frame(emitter, 100);
    EXPECT_EQ(GVParticleEmitter::kMaxLiveParticles, emitter.GetParticles().size());
    const std::string line = "Particle emitter FLOOD holds 10001 particles, the most it may: no more are made until "
                             "some die.";
    EXPECT_TRUE(log.Contains(line));
    const std::string page = log.Page();
    // First and last occurrence are at the same place, so the line was written once; the check
    // above rules out that both are simply not found.
    EXPECT_EQ(page.find(line), page.rfind(line)); // once

    // Once they have died, the emitter makes particles again at its rate, with
    // no burst of the ones it could not make.
    Frame(emitter, 30000);
    // 10 ms at this rate give 1000, plus one. The particles that could not be made while the
    // emitter was full are forgotten and not caught up.
    Frame(emitter, 10);
    EXPECT_EQ(1001u, emitter.GetParticles().size());
}
