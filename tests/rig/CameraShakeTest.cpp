// Shake and hit-stop: the preference and the headless default decide whether they happen, and a pause
// in the middle of a hit-stop never leaves the fight slowed.
#include <gtest/gtest.h>

#include "core/GameStorage.h"
#include "enemies/feedback/CombatFeel.h"
#include "platform/Time.h"
#include "rig/CameraShake.h"
#include "support/TestApp.h"

class CameraShakeTest : public testing_support::AppFixture {
protected:
    void TearDown() override {
        CameraShake::headlessAllowed = false;
        CombatFeel::Reset();
        engine::Time::timeScale = 1;
        AppFixture::TearDown();
    }
};

TEST_F(CameraShakeTest, HeadlessRunsAndThePreferenceTurnShakeOff) {
    struct Case {
        bool asked;  // --shake
        int pref;    // -1: never written
        bool shakes;
    };
    for (Case c : {Case{false, -1, false}, Case{true, -1, true}, Case{true, 1, true}, Case{true, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "asked " << c.asked << ", pref " << c.pref);
        CombatFeel::Reset();
        CameraShake::headlessAllowed = c.asked;
        if (c.pref >= 0) GameStorage::Prefs().SetInt(CameraShake::kPrefKey, c.pref);
        CombatFeel::Kill({0, 0, 0}, true);
        EXPECT_EQ(CameraShake::trauma() > 0, c.shakes);
        const engine::Vector2 off = CameraShake::Step(1.0f / 60);
        EXPECT_EQ(off.x != 0 || off.y != 0, c.shakes);
        CameraShake::Reset();
        engine::Time::timeScale = 1;
    }
}

TEST_F(CameraShakeTest, ShakeFadesAndAHitStopEndsEvenThroughAPause) {
    CameraShake::headlessAllowed = true;
    CameraShake::Add(1);
    for (int i = 0; i < 120; ++i) CameraShake::Step(1.0f / 60);
    EXPECT_EQ(CameraShake::trauma(), 0) << "gone within two seconds";

    CameraShake::HitStop(0.1f);
    EXPECT_LT(engine::Time::timeScale, 0.1f);
    CameraShake::HitStop(0.5f);  // a second kill does not lengthen or stack the hold
    // The pause stores the held clock and hands it back on resume.
    const float stored = engine::Time::timeScale;
    engine::Time::timeScale = 0;
    for (int i = 0; i < 30; ++i) CameraShake::UpdateHitStop(1.0f / 60);
    EXPECT_EQ(engine::Time::timeScale, 0) << "the pause keeps its stopped clock";
    engine::Time::timeScale = stored;
    for (int i = 0; i < 10; ++i) CameraShake::UpdateHitStop(1.0f / 60);
    EXPECT_EQ(engine::Time::timeScale, 1);

    // Only a running fight is held: the perk roll's stopped clock stays stopped.
    engine::Time::timeScale = 0;
    CameraShake::HitStop(0.1f);
    EXPECT_EQ(engine::Time::timeScale, 0);
}
