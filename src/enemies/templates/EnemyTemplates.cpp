// The enemy roster: one template per EnemyType and the variants the maps use. Each names its look,
// movement and shooter here; the numbers come from EnemyData.json. The bosses are in BossTemplates.cpp,
// the pick-ups, effects and floating texts in EffectTemplates.cpp.
#include "enemies/templates/EnemyTemplates.h"

#include <algorithm>
#include <array>

#include "enemies/core/Enemy.h"
#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyMovementHV.h"
#include "enemies/movement/EnemyPatrol.h"
#include "enemies/movement/FlyTowardPlayer.h"
#include "enemies/movement/PingPong.h"
#include "enemies/movement/TargetPathCustom.h"
#include "enemies/shooters/FlyerPairedShot.h"
#include "enemies/shooters/ProximityHomingShot.h"
#include "enemies/shooters/WalkerAimedShot.h"
#include "enemies/shooters/WalkerTwinMissiles.h"
#include "enemies/shooters/WalkerRotatingBurst.h"
#include "enemies/shooters/WalkerShotString.h"
#include "enemies/shooters/ThreeWayWaveShot.h"
#include "enemies/shooters/EnemyBulletTemplates.h"
#include "enemies/templates/EnemyParts.h"
#include "enemies/templates/EnemyTemplatesInternal.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/ai/Seeker.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "core/MapLayers.h"

using EnemyParts::AimedMount;
using EnemyParts::Body;
using EnemyParts::BodyKind;
using EnemyParts::Shot;
using engine::Entity;

namespace EnemyTemplates {

namespace {

// The standard finish: a bar as wide as the look, and the off-screen arrow.
void Finish(Body& b, bool arrow = true) {
    // A look 2 units wide gets a bar of 1.6; one of 0.5 would get 0.4 and is raised to the minimum
    // of 0.5, so the bar of a tiny enemy stays readable.
    EnemyParts::AddHealthBar(b, std::max(0.5f, EnemyArt::Size(b.look).x * 0.8f), false);
    if (arrow) EnemyParts::AddOffscreenArrow(b);
}

// The plainest builder, and the order the others follow: Build fills the Body, movement and
// shooters are added to it, and Finish comes last. Build cannot move down, since AddWalker and
// Finish use the visual, puppet and tuning it stored.
void Walking(Entity& e) {
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::Walking), EnemyLook::Walker, EnemyType::Walking,
                               BodyKind::Walker, "dibo");
    EnemyParts::AddWalker(b, false);
    Finish(b);
}

void WalkingAndShot(Entity& e) {
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::WalkingAndShot), EnemyLook::WalkerGunner,
                               EnemyType::WalkingAndShot, BodyKind::Walker, "dibo");
    EnemyParts::AddWalker(b, false);
    // The shooter sits on a child entity so that it can turn towards the character without turning
    // the walker's body.
    auto* s = AimedMount(b)->AddComponent<WalkerAimedShot>();
    s->bullet = Shot(EnemyBulletTemplates::kNormal);
    s->timeShot = b.tuning->shotInterval;
    Finish(b);
}

void StandShot(Entity& e) {
    // No movement component follows: gravity brings the turret down to the floor, and nothing here
    // moves it from there.
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::StandShot), EnemyLook::Turret, EnemyType::StandShot,
                               BodyKind::Planted, "idle");
    auto* s = AimedMount(b)->AddComponent<ThreeWayWaveShot>();
    s->bullet = Shot(EnemyBulletTemplates::kNormal);
    s->timeShot = b.tuning->shotInterval;
    s->targetPlayer = true;
    // The side shots open up and down around the aimed one.
    s->posx = {0, 0};
    // The two lists are read together as (0, 0.35) and (0, -0.35), so keep them the same length.
    s->posy = {0.35f, -0.35f};
    Finish(b);
}

void Flying(Entity& e) {
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::Flying), EnemyLook::Bat, EnemyType::Flying,
                               BodyKind::Flyer, "idle");
    EnemyFlying* fly = EnemyParts::AddFlyer(b);
    auto* s = AimedMount(b)->AddComponent<FlyerPairedShot>();
    s->bullet = Shot(EnemyBulletTemplates::kNormal);
    // This shooter is given no interval; the flyer holds a pointer to it instead. Taking the
    // shooter out means clearing this field too.
    fly->buletShotE7 = s;
    Finish(b);
}

void BigWalking(Entity& e) {
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::BigWalking), EnemyLook::Brute, EnemyType::BigWalking,
                               BodyKind::Walker, "chay");
    EnemyParts::AddWalker(b, false);
    auto* s = AimedMount(b)->AddComponent<ProximityHomingShot>();
    s->bullet = Shot(EnemyBulletTemplates::kHoming);
    // The tuned range has a different use in each template: here it is the shooter's radius, in
    // BigWalkingShot the pacing distance, for the flyers the waypoint range and in Drifter the
    // limit of its box. Check the builder before changing the number in the data.
    s->radius = b.tuning->range;
    s->layer = 1 << MapLayers::kPlayer;
    Finish(b);
}

void BigWalkingShot(Entity& e) {
    Body b = EnemyParts::Build(e, TypeTemplate(EnemyType::BigWalkingShot), EnemyLook::BruteGunner,
                               EnemyType::BigWalkingShot, BodyKind::Walker, "dibo");
    // This walker paces, so its tuned range goes to the movement.
    EnemyParts::AddWalker(b, true);
    // The burst component sits on the aimed mount, but its bullet positions are the separate
    // muzzles added below. Three angles ask the look for muzzles 0, 1 and 2, so a longer list also
    // needs a look with more muzzle points.
    auto* s = AimedMount(b)->AddComponent<WalkerRotatingBurst>();
    s->bullet = Shot(EnemyBulletTemplates::kNormal);
    s->timeShot = b.tuning->shotInterval;
    s->groundLayer = 1 << MapLayers::kGround;
    // Three barrels, fanned a little so the burst sweeps the floor ahead.
    EnemyParts::AddMuzzles(b, {6, 0, -6}, s->posBullets);
    Finish(b);
}

void Hover(Entity& e) {
    // The variants have no enumerator of their own, so the name is written out and the nearest
    // type is passed. The same string must appear in the registration table, because it also
    // selects the tuning.
    Body b = EnemyParts::Build(e, "Enemy/Hover", EnemyLook::Saucer, EnemyType::Flying, BodyKind::Flyer, "idle");
    auto* hv = e.AddComponent<EnemyMovementHV>();
    hv->speed = b.tuning->speed;
    hv->ScanRadius = b.tuning->scanRadius;
    hv->playerLayerMask = 1 << MapLayers::kPlayer;
    hv->MaxRandom = b.tuning->range;
    // The movement gets the Enemy because that is where AddPatternEmitter registers the emitter.
    hv->enemy = b.enemy;
    hv->rb2D = b.rb;
    // A fan of five aimed at the character, a volley every 0.2 s while the hover fires.
    engine::PatternShot fan;
    fan.kind = engine::PatternKind::Fan;
    fan.count = 5;
    fan.spreadDeg = 60;
    fan.speed = EnemyBulletTemplates::kPatternSpeed;
    fan.aimAtTarget = true;
    fan.burstCount = 0;
    fan.burstInterval = 0.2f;
    // With autoStart false the Enemy is left not shootable, so the hover does not open fire merely
    // by being spawned.
    EnemyParts::AddPatternEmitter(b, {fan}, false, 0);
    // The charge-up glow under the dome while it waits on a waypoint.
    Entity* charge = e.CreateChild("ChargeFx");
    charge->transform().SetLocalPosition({0, -0.1f, 0});
    auto* ps = charge->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& fx = ps->main();
    fx.shape = engine::EmitterShape::Circle;
    fx.shapeRadius = 0.6f;
    // A negative speed sends the sparks inward. At 0.8 to 1.2 units a second for 0.5 s they cover
    // 0.4 to 0.6, so those starting on the rim at 0.6 end at or near the centre.
    fx.startSpeed = {-1.2f, -0.8f};
    fx.startLifetime = 0.5f;
    fx.startSize = {0.06f, 0.12f};
    fx.startColor = {engine::Color::RGBA8(255, 90, 200), engine::Color::RGBA8(255, 180, 240)};
    // At 30 a second, each living 0.5 s, about 15 sparks are alive at once.
    fx.rateOverTime = 30;
    fx.additive = true;
    fx.sprite = EnemyArt::Spark();
    // Switched off once set up, so no glow shows at spawn; the movement holds the particle system
    // for when it is wanted.
    charge->SetActive(false);
    hv->accumulationFx = ps;
    Finish(b);
}

void Diver(Entity& e) {
    Body b = EnemyParts::Build(e, "Enemy/Diver", EnemyLook::Dart, EnemyType::Flying, BodyKind::Flyer, "dibo");
    // No shooter is added: the dive itself is the attack. It needs both masks, one to find the
    // character and one for the level.
    auto* d = e.AddComponent<FlyTowardPlayer>();
    d->MaxRandom = b.tuning->range;
    d->ScanRadius = b.tuning->scanRadius;
    d->playerLayer = 1 << MapLayers::kPlayer;
    d->groundLayer = 1 << MapLayers::kGround;
    Finish(b);
}

void Chaser(Entity& e) {
    Body b = EnemyParts::Build(e, "Enemy/Chaser", EnemyLook::Spiker, EnemyType::Flying, BodyKind::Pushed, "dibo");
    // The path follower is handed the rigidbody but not the seeker, so keep both components on
    // this same entity.
    e.AddComponent<engine::Seeker>();
    auto* c = e.AddComponent<TargetPathCustom>();
    // The body is pushed by forces against a drag of 2, so the pace it reaches depends on that
    // drag as well as on this number.
    c->speed = b.tuning->speed;
    c->rb = b.rb;
    auto* s = AimedMount(b)->AddComponent<WalkerShotString>();
    s->bullet = Shot(EnemyBulletTemplates::kNormal);
    s->timeShot = b.tuning->shotInterval;
    s->numBullet = 3;
    Finish(b);
}

void Drifter(Entity& e) {
    Body b = EnemyParts::Build(e, "Enemy/Drifter", EnemyLook::Jelly, EnemyType::Flying, BodyKind::Flyer, "idle");
    auto* p = e.AddComponent<PingPong>();
    // A range of 3 at speed 1.5 makes the leg below last 2 s. A speed of zero or less gives 1 s
    // instead, which avoids dividing by zero.
    p->max = b.tuning->range;
    // A leg is about one box half-size long; at the tuned speed that takes range / speed seconds.
    p->time = b.tuning->speed > 0 ? b.tuning->range / b.tuning->speed : 1;
    p->distant = 0.1f;
    auto* s = AimedMount(b)->AddComponent<WalkerTwinMissiles>();
    s->bullet = Shot(EnemyBulletTemplates::kHoming);
    s->timeShot = b.tuning->shotInterval;
    Finish(b);
}

void Brood(Entity& e) {
    Body b = EnemyParts::Build(e, "Enemy/Brood", EnemyLook::Brood, EnemyType::Walking, BodyKind::Walker, "dibo");
    EnemyParts::AddWalker(b, false);
    b.enemy->EnemyCanSpawnEnemy = true;
    // Looked up when a brood is built, not when it is registered, so Brood may stand ahead of
    // BroodChild in the registration table.
    b.enemy->enemykid = engine::Resources::FindTemplate(kBroodChild);
    // It counts for itself and the two it hatches, so the map is not cleared while they live; the
    // hatchlings count for nothing of their own.
    b.enemy->plusEAmount = 3;
    Finish(b);
}

void BroodChild(Entity& e) {
    Body b = EnemyParts::Build(e, kBroodChild, EnemyLook::BroodChild, EnemyType::Walking, BodyKind::Walker, "dibo");
    EnemyParts::AddWalker(b, false);
    // The brood's 3 already includes its two hatchlings; a count of their own would add them a
    // second time and the map's total would never come out right.
    b.enemy->plusEAmount = 0;
    // Hatchlings, like minions, get a health bar but no off-screen arrow.
    Finish(b, false);
}

void PatternStand(Entity& e) {
    Body b = EnemyParts::Build(e, "Enemy/PatternStand", EnemyLook::Totem, EnemyType::StandShot, BodyKind::Planted,
                               "idle");
    // A learnable loop: a four-armed spiral for 3 s, a pause, two rings, a longer pause.
    engine::PatternShot spiral;
    spiral.kind = engine::PatternKind::Spiral;
    spiral.count = 4;
    spiral.turnSpeedDeg = 60;
    spiral.speed = EnemyBulletTemplates::kPatternSpeed * 0.7f;
    // 20 shots 0.15 s apart make up the 3 s; with four arms that comes to 80 bullets. Changing
    // either number changes the length of the phase.
    spiral.shotsPerBurst = 20;
    spiral.shotInterval = 0.15f;
    spiral.waitAfter = 1.5f;
    engine::PatternShot ring;
    ring.kind = engine::PatternKind::Ring;
    ring.count = 12;
    ring.speed = EnemyBulletTemplates::kPatternSpeed * 0.8f;
    // Two rings of 12 are 24 bullets, 0.5 s apart. After the wait of 2 s the pattern returns to
    // the spiral, because AddPatternEmitter turns looping on.
    ring.burstCount = 2;
    ring.burstInterval = 0.5f;
    ring.waitAfter = 2;
    // Here the tuned shot interval is the delay before the first shot, not a rate of fire; the
    // rhythm is fixed by the numbers above.
    EnemyParts::AddPatternEmitter(b, {spiral, ring}, true, b.tuning->shotInterval);
    Finish(b);
}

void Minion(Entity& e) {
    Body b = EnemyParts::Build(e, kMinion, EnemyLook::Minion, EnemyType::Walking, BodyKind::Walker, "chay");
    EnemyParts::AddWalker(b, false);
    Finish(b, false);
}

}  // namespace

std::string TypeTemplate(EnemyType type) {
    // Indexed by the enumerator's value, so the names must keep the enum's order. A new type needs
    // a larger size and a name together: a size without a name leaves a null pointer, from which
    // no std::string may be made. A value past the end makes at() throw std::out_of_range.
    static const std::array<const char*, 9> names = {
        "Enemy/Walking",    "Enemy/WalkingAndShot", "Enemy/StandShot", "Enemy/Flying",   "Enemy/BigWalking",
        "Enemy/BigWalkingShot", "Enemy/BossWave3",  "Enemy/BossWave4", "Enemy/BossWave5"};
    return names.at(static_cast<size_t>(type));
}

void RegisterEnemyKinds() {
    using Builder = void (*)(Entity&);
    // Each key must equal the name its builder passes to Build; otherwise the template would be
    // found under one name and tuned under another.
    const std::pair<std::string, Builder> kinds[] = {
        {TypeTemplate(EnemyType::Walking), &Walking},
        {TypeTemplate(EnemyType::WalkingAndShot), &WalkingAndShot},
        {TypeTemplate(EnemyType::StandShot), &StandShot},
        {TypeTemplate(EnemyType::Flying), &Flying},
        {TypeTemplate(EnemyType::BigWalking), &BigWalking},
        {TypeTemplate(EnemyType::BigWalkingShot), &BigWalkingShot},
        {"Enemy/Hover", &Hover},
        {"Enemy/Diver", &Diver},
        {"Enemy/Chaser", &Chaser},
        {"Enemy/Drifter", &Drifter},
        {"Enemy/Brood", &Brood},
        {"Enemy/PatternStand", &PatternStand},
        {kBroodChild, &BroodChild},
        {kMinion, &Minion},
    };
    // Only names and function pointers are handed over; this loop itself builds no enemy.
    for (const auto& [name, build] : kinds) engine::Resources::RegisterTemplate(name, build);
}

}  // namespace EnemyTemplates

void RegisterEnemyTemplates() {
    // The layer settings belong to the physics set-up, which a new app starts afresh; the templates
    // stay registered.
    EnemyParts::EnsureLayers();
    // Runs on every call, ahead of the check below.
    RegisterEnemyBulletTemplates();
    // Walking stands for the whole set: once it is found, effects, kinds and bosses are all
    // skipped. Anything that a new app needs set afresh must therefore come before this line.
    if (engine::Resources::FindTemplate(EnemyTemplates::TypeTemplate(EnemyType::Walking))) return;
    EnemyTemplates::RegisterEffects();
    EnemyTemplates::RegisterEnemyKinds();
    EnemyTemplates::RegisterBosses();
}
