// Shooters over time: the shot sound of the guarded single shooters, shooting again after the shot
// holder was hidden and shown, and the twin missiles steering onto the character.
#include <gtest/gtest.h>

#include "enemies/shooters/WalkerAimedShot.h"
#include "enemies/shooters/WalkerTwinMissiles.h"
#include "enemies/shooters/WalkerAimLineShot.h"
#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterFixture.h"
#include "platform/ObjectPool.h"

namespace {

class ShooterLifecycleTest : public ShooterFixture {};

TEST_F(ShooterLifecycleTest, SingleShootersSoundEveryCycleButShootOnlyWhilePlaying) {
    AudioManager* am = Audio();
    const engine::AudioClipPtr& shotSound = am->soundEffects.at(EnemyShotKit::kShotSound);
    struct Case {
        const char* name;
        bool aimingLine;
        GameState state;
        size_t shots;
    } cases[] = {
        {"single shot, paused", false, GameState::Pausing, 0},
        {"aimed shot, paused", true, GameState::Pausing, 0},
        {"single shot, playing", false, GameState::Playing, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->gameState = c.state;
        if (c.aimingLine)
            Shooter<WalkerAimLineShot>({0, 0, 0})->bullet = Tpl(EnemyBulletTemplates::kNormal);
        else
            Shooter<WalkerAimedShot>({0, 0, 0})->bullet = Tpl(EnemyBulletTemplates::kNormal);
        StepFrames(1);
        NewShots();
        // Three cycles: 2 s apart while paused, 2.35 s while playing (wind-up and launch).
        size_t shots = 0;
        int soundsStarted = 0;
        bool sounding = false;
        for (int frame = 0; frame < static_cast<int>(7.2f / frameDt); ++frame) {
            StepFrames(1);
            shots += NewShots().size();
            const bool now = Sounding(shotSound) > 0;
            soundsStarted += now && !sounding;
            sounding = now;
        }
        EXPECT_EQ(soundsStarted, 3);
        EXPECT_EQ(shots, c.shots);
        scene().Destroy(enemy->entity());
        StepSeconds(0.5f);
        NewShots();
    }
}

TEST_F(ShooterLifecycleTest, ShooterHiddenWithItsShotHolderShootsAgainWhenShown) {
    auto* s = Shooter<WalkerAimedShot>({0, 0, 0});
    s->bullet = Tpl(EnemyBulletTemplates::kNormal);
    enemy->typeShotHolder = s->entity()->ref();
    StepFrames(1);
    EXPECT_EQ(Collect(s->timeShot + 0.5f).size(), 1u);

    // Out of play the enemy hides its shooting parts; back in play it shows them again.
    hub->gameState = GameState::Pausing;
    StepSeconds(Enemy::kShotHolderCheckSeconds + 0.1f);
    ASSERT_FALSE(s->entity()->activeSelf());
    hub->gameState = GameState::Playing;
    StepSeconds(Enemy::kShotHolderCheckSeconds + 0.1f);
    ASSERT_TRUE(s->entity()->activeSelf());
    // Clear the first shot away, so a reuse of its entity counts as a new shot.
    for (engine::Transform* t : holder->transform().children()) engine::PoolGiveBack(t->entity());
    NewShots();
    EXPECT_EQ(Collect(s->timeShot + 0.5f).size(), 1u);
}

TEST_F(ShooterLifecycleTest, TwinMissilesSteerOntoTheCharacterAboveTheShooter) {
    Character({0, 0, 0});
    auto* s = Shooter<WalkerTwinMissiles>({5, 2.5f, 0}, 20);
    s->bullet = Tpl(EnemyBulletTemplates::kHoming);
    StepFrames(1);
    std::vector<engine::Entity*> shots = Collect(s->timeShot + 0.5f);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(shots[1]->transform().position().y - shots[0]->transform().position().y, 0.5f, 0.05f);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(player->playerCurrentHealth, 1000 - 2 * 20);
}

}  // namespace
