// Pick-ups, hit and death effects and the two floating damage texts, all pooled.
#include <array>

#include "core/GameEnums.h"
#include "enemies/art/EnemyArt.h"
#include "enemies/core/BossKillVisual.h"
#include "enemies/core/ItemDrop.h"
#include "enemies/feedback/FloatingHPController.h"
#include "enemies/templates/BurstRing.h"
#include "enemies/templates/EnemyParts.h"
#include "enemies/templates/EnemyTemplates.h"
#include "enemies/templates/EnemyTemplatesInternal.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "core/RunContext.h"
#include "core/MapLayers.h"

using engine::Color;
using engine::Entity;

namespace EnemyTemplates {

namespace {

// Layering within this group: drops lie under the particles, the rings sit one step above the
// particles at 46, and damage numbers cover them all.
constexpr int kDropOrder = 3;
constexpr int kFxOrder = 45;
constexpr int kTextOrder = 60;
// The launch of ItemDrop (a force of about 900 for one step) pops a body of this mass about 4.5
// units per second up.
constexpr float kDropMass = 4;

// RegisterEffects makes one template per entry. A kind left out here would still get a name from
// ShardTemplate, but no template would be registered under it.
constexpr std::array<TypeShardsDrop, 5> kShardKinds = {TypeShardsDrop::ShotGun, TypeShardsDrop::Ak,
                                                       TypeShardsDrop::ClothArmor, TypeShardsDrop::SilkArmor,
                                                       TypeShardsDrop::IronArmor};

// The returned text becomes part of the template key as well as the entity name, so two kinds must
// not share one. A value outside the five cases falls through to "ShotGun".
const char* KindName(TypeShardsDrop kind) {
    switch (kind) {
        case TypeShardsDrop::ShotGun: return "ShotGun";
        case TypeShardsDrop::Ak: return "Ak";
        case TypeShardsDrop::ClothArmor: return "ClothArmor";
        case TypeShardsDrop::SilkArmor: return "SilkArmor";
        case TypeShardsDrop::IronArmor: return "IronArmor";
    }
    return "ShotGun";
}

// A pick-up: a small body that only meets the level (shots and aim look through it), its picture
// and the ItemDrop that pops, settles and flies to the character after the win.
void BuildDrop(Entity& e, const char* name, const engine::Sprite& picture, float size) {
    e.SetName(name);
    e.SetLayer(engine::kIgnoreRaycastLayer);
    auto* rb = e.AddComponent<engine::Rigidbody2D>();
    rb->SetMass(kDropMass);
    rb->SetGravityScale(1.5f);
    // The collider is a circle, so without this the body would roll along the ground and turn its
    // picture with it.
    rb->SetFreezeRotation(true);
    auto* col = e.AddComponent<engine::CircleCollider2D>();
    // The collider is smaller than the picture: a coin of size 0.4 gets a radius of 0.12, against
    // a half width of 0.2.
    col->SetRadius(size * 0.3f);
    col->SetBounciness(0.3f);
    auto* drop = e.AddComponent<ItemDrop>();
    // Both fields are bit masks, not layer numbers, hence the shift.
    drop->layerGround = 1 << MapLayers::kGround;
    drop->playerLayer = 1 << MapLayers::kPlayer;
    drop->speed = 12;
    drop->radius = 0.2f;
    Entity* look = e.CreateChild("Look");
    auto* s = look->AddComponent<engine::SpriteRenderer>();
    s->sprite = picture;
    s->size = {size, size};
    s->sortingOrder = kDropOrder;
}

// Settings for a one-shot puff: with a rate of 0, the whole count comes out in the single burst at
// time 0. The life argument is the longest lifetime and also the duration; 0.55 gives particles
// that last between 0.33 and 0.55 s. Size, colour and gravity are left for the caller to set on
// the returned copy.
engine::ParticleSettings Burst(int count, float speedMin, float speedMax, float life, engine::Sprite sprite) {
    engine::ParticleSettings fx;
    fx.looping = false;
    fx.duration = life;
    fx.rateOverTime = 0;
    fx.bursts = {{0, count}};
    fx.shape = engine::EmitterShape::Point;
    fx.startSpeed = {speedMin, speedMax};
    fx.startLifetime = {life * 0.6f, life};
    fx.drag = 2;
    fx.sizeOverLifetimeEnd = 0.2f;
    fx.colorOverLifetime = engine::ColorGradient(Color::white(), Color(1, 1, 1, 0));
    fx.sprite = std::move(sprite);
    return fx;
}

// Puts each system on a child of its own, so one effect can combine several with different
// settings, as DeathFx does with sparks and smoke.
engine::ParticleSystem* Particles(Entity& e, const char* name, engine::ParticleSettings fx) {
    Entity* c = e.CreateChild(name);
    auto* ps = c->AddComponent<engine::ParticleSystem>();
    ps->emitter.settings = std::move(fx);
    ps->sortingOrder = kFxOrder;
    return ps;
}

// Three layers that end one after another: the ring after 0.35 s, the sparks by 0.55 s and the
// smoke by 0.7 s. The sparks are additive so they glow, while the smoke is not, since adding its
// dark colour would barely show.
void DeathFx(Entity& e) {
    e.SetName("EnemyDeath");
    auto sparks = Burst(26, 2.5f, 6, 0.55f, EnemyArt::Spark());
    sparks.startSize = {0.12f, 0.26f};
    sparks.startColor = {Color::RGBA8(255, 245, 220), Color::RGBA8(200, 120, 255)};
    sparks.additive = true;
    sparks.gravity = {0, -4};
    Particles(e, "Sparks", sparks);
    auto puff = Burst(10, 0.5f, 1.5f, 0.7f, EnemyArt::Spark());
    puff.startSize = {0.35f, 0.6f};
    puff.startColor = Color(0.2f, 0.14f, 0.28f, 0.7f);
    Particles(e, "Smoke", puff);
    auto* ring = e.CreateChild("Ring")->AddComponent<engine::SpriteRenderer>();
    ring->sprite = EnemyArt::Ring();
    ring->sortingOrder = kFxOrder + 1;
    // BurstRing scales the transform of the entity it sits on, so it goes on the ring's child; on
    // the root it would scale the particle children too.
    auto* pulse = ring->entity()->AddComponent<BurstRing>();
    pulse->ring = ring;
    pulse->fromScale = 0.4f;
    pulse->toScale = 3.2f;
    pulse->seconds = 0.35f;
}

// A steady stream instead of a burst: at 14 bubbles per second, living 0.6 to 1.0 s, roughly 11
// are alive at a time. The positive gravity on y keeps speeding them up as they rise.
void PoisonFx(Entity& e) {
    e.SetName("PoisonEffect");
    engine::ParticleSettings fx;
    fx.shape = engine::EmitterShape::Circle;
    fx.shapeRadius = 0.3f;
    fx.direction = {0, 1};
    fx.startSpeed = {0.4f, 0.9f};
    fx.startLifetime = {0.6f, 1.0f};
    fx.startSize = {0.1f, 0.2f};
    fx.rateOverTime = 14;
    fx.gravity = {0, 0.6f};
    fx.colorOverLifetime = engine::ColorGradient(Color::white(), Color(1, 1, 1, 0));
    fx.sprite = EnemyArt::Bubble();
    Particles(e, "Bubbles", fx);
}

void BurnFx(Entity& e) {
    e.SetName("FireEffect");
    engine::ParticleSettings fx;
    fx.shape = engine::EmitterShape::Circle;
    fx.shapeRadius = 0.28f;
    fx.direction = {0, 1};
    fx.startSpeed = {0.8f, 1.6f};
    fx.startLifetime = {0.3f, 0.55f};
    fx.startSize = {0.16f, 0.3f};
    fx.rateOverTime = 28;
    fx.sizeOverLifetimeEnd = 0.3f;
    fx.additive = true;
    fx.colorOverLifetime = engine::ColorGradient(Color::white(), Color(1, 0.4f, 0.1f, 0));
    fx.sprite = EnemyArt::Flame();
    Particles(e, "Flames", fx);
}

void IceFx(Entity& e) {
    e.SetName("IceEffect");
    auto flakes = Burst(12, 1, 2.5f, 0.8f, EnemyArt::Snowflake());
    flakes.startSize = {0.18f, 0.32f};
    flakes.angularVelocity = {-180, 180};
    flakes.gravity = {0, -1.5f};
    Particles(e, "Snowflakes", flakes);
    auto* ring = e.CreateChild("Frost")->AddComponent<engine::SpriteRenderer>();
    ring->sprite = EnemyArt::Ring();
    ring->color = Color::RGBA8(150, 230, 255);
    ring->sortingOrder = kFxOrder + 1;
    auto* pulse = ring->entity()->AddComponent<BurstRing>();
    pulse->ring = ring;
    // Starting larger than it ends makes the same BurstRing code close the ring inwards.
    pulse->fromScale = 1.6f;
    pulse->toScale = 0.6f;
    pulse->seconds = 0.5f;
}

// The floating damage text: a controller on the root and the text on a child the drift moves.
void FloatingText(Entity& e, bool enemy) {
    e.SetName(enemy ? "FloatingHPEnemy" : "FloatingHP");
    Entity* child = e.CreateChild("Text");
    auto* text = child->AddComponent<engine::TextMesh>();
    // Bold and outlined so a number reads over any enemy and any backdrop.
    text->fontSize = enemy ? 0.62f : 0.66f;
    text->outlineWidth = 0.09f;
    text->sortingOrder = kTextOrder;
    auto* c = e.AddComponent<FloatingHPController>();
    // The controller reaches the text through this pointer, because the text sits on the child and
    // not on the controller's own entity.
    c->text = text;
    c->isEnemy = enemy;
}

}  // namespace

// Builds the key under which a kind is registered, for example kShard followed by "/Ak".
// Registration uses it too, so lookups that go through it stay in step with the registered names.
std::string ShardTemplate(TypeShardsDrop kind) {
    return std::string(kShard) + "/" + KindName(kind);
}

// Files a builder under each template name. This has to run before AssignRunEffects, which looks
// up several of these names.
void RegisterEffects() {
    engine::Resources::RegisterTemplate(kCoin, [](Entity& e) { BuildDrop(e, "Coin", EnemyArt::Coin(), 0.4f); });
    // The general shard (the boss shower's) shows the gun crystal; enemies carry their own kind.
    engine::Resources::RegisterTemplate(kShard, [](Entity& e) {
        BuildDrop(e, "Shard", EnemyArt::Shard(TypeShardsDrop::ShotGun), 0.5f);
    });
    // Each builder captures its kind by value, because the loop variable is gone by the time a
    // template is built.
    for (TypeShardsDrop kind : kShardKinds)
        engine::Resources::RegisterTemplate(ShardTemplate(kind), [kind](Entity& e) {
            // The temporary string lives until the end of this full expression, so the pointer
            // from c_str() holds for the whole BuildDrop call.
            BuildDrop(e, (std::string("Shard") + KindName(kind)).c_str(), EnemyArt::Shard(kind), 0.5f);
        });
    engine::Resources::RegisterTemplate(kDeathFx, &DeathFx);
    engine::Resources::RegisterTemplate(kPoisonFx, &PoisonFx);
    engine::Resources::RegisterTemplate(kBurnFx, &BurnFx);
    engine::Resources::RegisterTemplate(kIceFx, &IceFx);
    engine::Resources::RegisterTemplate(kFloatingHP, [](Entity& e) { FloatingText(e, false); });
    engine::Resources::RegisterTemplate(kFloatingHPEnemy, [](Entity& e) { FloatingText(e, true); });
}

// Fills the run's effect slots by name and hangs the boss shower on the controller, which must not
// be null. The two explosion effects come from the player's bullet templates, so those need to be
// registered beforehand as well. Each call creates another BossKillVisual child, so call it once
// per controller.
void AssignRunEffects(RunContext& run, Entity* controller) {
    auto find = [](const char* name) { return engine::Resources::FindTemplate(name); };
    RunEffects& fx = run.effects;
    fx.fxEnemyDeath = find(kDeathFx);
    fx.poisonEffect = find(kPoisonFx);
    fx.fireEffect = find(kBurnFx);
    fx.iceEffect = find(kIceFx);
    fx.iceExplode = find(PlayerBulletTemplates::kIceExplode);
    fx.blastExplode = find(PlayerBulletTemplates::kBlastExplode);
    fx.floatHPEnemy = find(kFloatingHPEnemy);
    Entity* shower = controller->CreateChild("BossKillVisual");
    auto* visual = shower->AddComponent<BossKillVisual>();
    visual->coin = find(kCoin);
    visual->shards = find(kShard);
}

}  // namespace EnemyTemplates
