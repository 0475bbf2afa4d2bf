/*
 * Drives particle emitters by hand in small time steps and checks emission, motion, colour and
 * repeatability. Each case starts from settings with no rate and no speed, turns on what it needs
 * and gives the emitter a fixed seed. Play comes before time is advanced or particles are emitted
 * by hand.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera2D.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderTestUtil.h"

using namespace engine;

namespace {
ParticleSettings Quiet() {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startLifetime = 1;
    s.startSpeed = 0;
    return s;
}
// The margin of 1e-4 absorbs the rounding in the summed time, which could otherwise add a step:
// 0.5 s at 0.01 is 50 updates.
void Advance(ParticleEmitter& e, float seconds, float dt = 0.01f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) e.Update(dt);
}
}  // namespace

TEST(ParticleEmitterTest, RateBurstsAndLifetimes) {
    ParticleSettings s = Quiet();
    s.rateOverTime = 50;
    s.bursts = {{0, 20}, {0.5f, 5}};
    s.duration = 2;
    s.startLifetime = 10;
    ParticleEmitter e(s, 1);
    e.Play();
    e.Update(0.001f);
    EXPECT_EQ(e.particleCount(), 20);  // the burst at 0, and not yet a whole particle of rate
    Advance(e, 0.999f);
    // One second in: both bursts plus 50 of rate, give or take the particle still accumulating.
    EXPECT_NEAR(e.particleCount(), 20 + 5 + 50, 1);
    // Lifetime: a short-lived set dies out once emission stops.
    ParticleSettings shortLived = Quiet();
    shortLived.startLifetime = FloatRange(0.2f, 0.4f);
    shortLived.bursts = {{0, 30}};
    shortLived.looping = false;
    shortLived.duration = 0.1f;
    ParticleEmitter f(shortLived, 2);
    f.Play();
    f.Update(0.01f);
    EXPECT_EQ(f.particleCount(), 30);
    // Ends at 0.51 s: emission stopped at 0.1 and the longest life is 0.4, so nothing can be left.
    Advance(f, 0.5f);
    EXPECT_EQ(f.particleCount(), 0);
    EXPECT_FALSE(f.isPlaying());
    EXPECT_FALSE(f.isAlive());
}

TEST(ParticleEmitterTest, LoopingRepeatsBurstsAndTheCapHolds) {
    ParticleSettings s = Quiet();
    s.duration = 0.5f;
    s.bursts = {{0, 10}};
    s.startLifetime = 100;
    s.maxParticles = 35;
    ParticleEmitter e(s, 3);
    e.Play();
    Advance(e, 1.2f);  // cycles start at 0, 0.5 and 1.0
    EXPECT_EQ(e.particleCount(), 30);
    // At 2.2 s five cycles have begun, worth 50 particles; the fourth burst has room for only 5 of
    // its 10.
    Advance(e, 1.0f);
    EXPECT_EQ(e.particleCount(), 35);
}

TEST(ParticleEmitterTest, GravityDragAndStartRanges) {
    ParticleSettings s = Quiet();
    s.gravity = {0, -10};
    s.startSpeed = FloatRange(1, 2);
    s.startSize = FloatRange(0.1f, 0.3f);
    s.startColor = ColorRange(Color::red(), Color(0, 0, 1));
    s.shape = EmitterShape::Cone;
    s.direction = {1, 0};
    // With no spread every velocity lies along +x, which is why vel.y must be zero before gravity
    // acts.
    s.coneAngle = 0;
    ParticleEmitter e(s, 4);
    e.SetPosition({5, 5});
    e.Play();
    e.Emit(50);
    for (const auto& p : e.particles()) {
        EXPECT_GE(p.size, 0.1f - 1e-5f);
        EXPECT_LE(p.size, 0.3f + 1e-5f);
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-4f);  // between the two colours
        EXPECT_NEAR(p.vel.y, 0, 1e-5f);
        EXPECT_GE(p.vel.x, 1 - 1e-4f);
    }
    Advance(e, 0.5f);
    // Half a second is within the one-second life, so none may have died.
    ASSERT_EQ(e.particles().size(), 50u);
    for (const auto& p : e.particles()) {
        // 10 * 0.5^2 / 2 = 1.25 units of fall; sideways the slowest covers about 1 * 0.5.
        EXPECT_LT(p.pos.y, 5 - 1.0f);  // fallen about g t^2 / 2
        EXPECT_GT(p.pos.x, 5.4f);
    }
}

TEST(ParticleEmitterTest, DrawsWithColourOverLifetimeAndSeedsRepeat) {
    ParticleSettings s = Quiet();
    s.startSize = 2;
    s.startColor = Color::white();
    s.colorOverLifetime = ColorGradient(Color(0, 1, 0), Color(0, 1, 0, 0));
    s.shape = EmitterShape::Point;
    ParticleEmitter e(s, 5);
    e.SetPosition({0, 0});
    e.Play();
    e.Emit(1);
    OffscreenRenderer r(160, 90);
    Camera2D cam({0, 0, -10}, 5, r.screenSize());
    r.BeginFrame(Color::black());
    e.Draw(r, cam);
    r.EndFrame();
    Color centre = render_test::ScreenPixel(r.Capture(), 80, 45);
    EXPECT_GT(centre.g, 0.5f);
    // The start colour is white, so low red shows that the gradient tinted it.
    EXPECT_LT(centre.r, 0.1f);

    ParticleSettings burst = Quiet();
    burst.shape = EmitterShape::Point;
    burst.startSpeed = FloatRange(0, 5);
    ParticleEmitter a(burst, 42), b(burst, 42);
    a.Play();
    b.Play();
    a.Emit(5);
    b.Emit(5);
    // Compared exactly: equal seeds must give the same random values in the same order.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.particles()[i].vel, b.particles()[i].vel);
}
