// The three bosses, each a fight with a cycle the player can learn:
// - "Enemy/BossWave3", the winged eye: flies between five points and at each one attacks in the
//   order fan, fan, missiles, bomb rain (then again), so the rain always follows the missiles.
// - "Enemy/BossWave4", the stone golem: paces its floor and every second picks a spread, a ring or a
//   bouncing barrage, stopping to aim before each.
// - "Enemy/BossWave5", the void titan: paces, alternates a three-barrel volley with ground marks
//   that big shots follow 0.3 s later, lets five minions out every 15 s and pulses a slow ring.
#include <cmath>

#include "enemies/core/Enemy.h"
#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/WalkingBossBarrage.h"
#include "enemies/shooters/FlyingBossAttacks.h"
#include "enemies/shooters/BigWalkerMarkedShots.h"
#include "enemies/shooters/EnemyBulletTemplates.h"
#include "enemies/templates/EnemyParts.h"
#include "enemies/templates/EnemyTemplates.h"
#include "enemies/templates/EnemyTemplatesInternal.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ai/PatternEmitter.h"
#include "core/MapLayers.h"

using EnemyParts::AimedMount;
using EnemyParts::Body;
using EnemyParts::BodyKind;
using EnemyParts::Shot;
using engine::Entity;

namespace EnemyTemplates {

namespace {

void BossFinish(Body& b) {
    b.enemy->isBoss = true;
    EnemyParts::AddHealthBar(b, EnemyArt::Size(b.look).x * 0.6f, true);
    EnemyParts::AddOffscreenArrow(b);
}

// Fifteen bends that turn a shot launched to the right into a fan over the lower half circle, from
// 15 degrees below the horizon on the right round to 15 below it on the left.
void DownwardFan(std::vector<float>& posx, std::vector<float>& posy) {
    constexpr float kPi = 3.14159265f;
    posx.clear();
    posy.clear();
    for (int k = 0; k < FlyingBossAttacks::kFanShots; ++k) {
        float a = (-15.0f - k * 150.0f / (FlyingBossAttacks::kFanShots - 1)) * kPi / 180;
        posx.push_back(std::cos(a) - 1);
        posy.push_back(std::sin(a));
    }
}

void BossWave3(Entity& e) {
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::BossWave3), EnemyLook::BossFlyer, EnemyType::BossWave3,
                               BodyKind::Flyer, "idle");
    EnemyFlying* fly = EnemyParts::AddFlyer(b);
    fly->boss6 = true;
    auto* s = AimedMount(b)->AddComponent<FlyingBossAttacks>();
    s->bullet = Shot(EnemyBulletTemplates::kHoming);
    s->bulletExplode = Shot(EnemyBulletTemplates::kExplode);
    DownwardFan(s->posx, s->posy);
    // The rain falls at -120 degrees from above the map's top: starting between x = -6 and 16 it
    // lands across the floor of a one-screen map.
    s->rainMinX = -6;
    s->rainMaxX = 16;
    s->rainHeight = 10;
    fly->bulletBoss6 = s;
    BossFinish(b);
}

void BossWave4(Entity& e) {
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::BossWave4), EnemyLook::BossGolem, EnemyType::BossWave4,
                               BodyKind::Walker, "dibo");
    EnemyParts::AddWalker(b, true);
    Entity* mount = AimedMount(b);
    auto* s = mount->AddComponent<WalkingBossBarrage>();
    s->bullet = Shot(EnemyBulletTemplates::kNormal);
    s->bulletBounce = Shot(EnemyBulletTemplates::kBounce);
    s->timeShot = b.tuning->shotInterval;
    // Twelve directions for the ring, turning with the aimed arm.
    for (int i = 0; i < 12; ++i) {
        Entity* dir = mount->CreateChild("Ring" + std::to_string(i));
        dir->transform().SetLocalEulerAngles({0, 0, i * 30.0f});
        s->transforms.push_back(dir->ref());
    }
    BossFinish(b);
}

void BossWave5(Entity& e) {
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::BossWave5), EnemyLook::BossTitan, EnemyType::BossWave5,
                               BodyKind::Walker, "chay");
    EnemyParts::AddWalker(b, true);
    auto* s = AimedMount(b)->AddComponent<BigWalkerMarkedShots>();
    s->bullet = Shot(EnemyBulletTemplates::kNormal);
    s->bulletBig = Shot(EnemyBulletTemplates::kBig);
    s->child = engine::Resources::FindTemplate(kMinion);
    s->xMark = Shot(EnemyBulletTemplates::kGroundMark);
    s->groundLayer = 1 << MapLayers::kGround;
    s->timeShot = b.tuning->shotInterval;
    // The chest muzzles point down and ahead, so the marks land about 3, 6 and 9 units in front.
    EnemyParts::AddMuzzles(b, {-49, -26, -15}, s->posBullets);
    engine::PatternShot ring;
    ring.kind = engine::PatternKind::Ring;
    ring.count = 10;
    ring.speed = EnemyBulletTemplates::kPatternSpeed * 0.6f;
    ring.burstCount = 0;
    ring.burstInterval = 4;
    EnemyParts::AddPatternEmitter(b, {ring}, true, 3);
    BossFinish(b);
}

}  // namespace

void RegisterBosses() {
    engine::Resources::RegisterTemplate(TypeTemplate(EnemyType::BossWave3), &BossWave3);
    engine::Resources::RegisterTemplate(TypeTemplate(EnemyType::BossWave4), &BossWave4);
    engine::Resources::RegisterTemplate(TypeTemplate(EnemyType::BossWave5), &BossWave5);
}

}  // namespace EnemyTemplates
