/*
 * Assembles an enemy on an entity handed in by a template builder. Build must run first: it fills
 * the Body with the rigidbody, Enemy, visual, puppet and tuning, which the other functions then
 * use without checking for null. Movement, shooter mounts, emitter, health bar and arrow are added
 * afterwards in whatever combination a template wants. Parts that must turn with the enemy are
 * either children of the mirrored visual or mounts under the root, which MirrorMount flips; the
 * bar and the arrow hang on the root and are never mirrored.
 */
#include "enemies/templates/EnemyParts.h"

#include "enemies/core/CheckWalkingEnemyReward.h"
#include "enemies/core/Enemy.h"
#include "enemies/movement/CheckEnemyVisible.h"
#include "enemies/movement/EnemyFlying.h"
#include "enemies/movement/EnemyPatrol.h"
#include "enemies/shooters/EnemyBulletTemplates.h"
#include "enemies/shooters/EnemyPatternShot.h"
#include "enemies/templates/EnemyDropRouter.h"
#include "enemies/templates/EnemyTemplates.h"
#include "enemies/templates/MirrorMount.h"
#include "enemies/templates/WorldHealthBar.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ai/PatternEmitter.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ProgressBar.h"
#include "core/MapLayers.h"

using engine::Entity;
using engine::Vector2;

namespace EnemyParts {

namespace {

// Draw order: enemies under the character (5), bars and arrows over everything in the world.
constexpr int kEnemyOrder = 2;
constexpr int kBarOrder = 30;
constexpr int kArrowOrder = 40;
// Walkers fall faster than the world's pull so they settle on their floor at once.
constexpr float kWalkerGravity = 2;

// The layer is copied once, at creation, so the parent's layer has to be set first; Build sets the
// root's before it makes the visual.
Entity* Child(Entity& parent, const char* name, Vector2 local = {}) {
    Entity* c = parent.CreateChild(name);
    c->SetLayer(parent.layer());
    c->transform().SetLocalPosition({local.x, local.y, 0});
    return c;
}

// "Enemy/Walking" gives "Walking"; a name without a slash comes back whole.
std::string ShortName(const std::string& templateName) {
    const auto slash = templateName.rfind('/');
    return slash == std::string::npos ? templateName : templateName.substr(slash + 1);
}

}  // namespace

void EnsureLayers() {
    MapLayers::EnsureNames();
    // A name the layer already has is kept.
    if (engine::LayerMask::LayerToName(kEnemyLayer).empty()) engine::LayerMask::SetLayerName(kEnemyLayer, "Enemy");
    engine::Physics2D::IgnoreLayerCollision(kEnemyLayer, MapLayers::kPlayer);
    engine::Physics2D::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
    engine::Physics2D::IgnoreLayerCollision(kEnemyLayer, EnemyBulletTemplates::kEnemyBulletLayer);
    // Pick-ups and the walkers' wall sensors live on the layer shots and aim look through; they meet
    // only the level.
    engine::Physics2D::IgnoreLayerCollision(engine::kIgnoreRaycastLayer, MapLayers::kPlayer);
    engine::Physics2D::IgnoreLayerCollision(engine::kIgnoreRaycastLayer, kEnemyLayer);
    // This pair also covers sensor against sensor and sensor against pick-up, as both live on this
    // one layer; without it a walker's sensor could touch another walker's.
    engine::Physics2D::IgnoreLayerCollision(engine::kIgnoreRaycastLayer, engine::kIgnoreRaycastLayer);
}

Body Build(Entity& e, const std::string& templateName, EnemyLook look, EnemyType type, BodyKind kind,
           const char* startAnim) {
    Body b;
    b.root = &e;
    b.look = look;
    // The full template name is the key to the tuning; the shortened one is only for the entity.
    // The Body keeps a pointer, because the template builders go on reading speed, range and
    // intervals after Build returns.
    b.tuning = &EnemyData::Get(templateName);
    const EnemyTuning& t = *b.tuning;
    e.SetName(ShortName(templateName));
    e.SetTag("Enemy");
    e.SetLayer(kEnemyLayer);

    b.rb = e.AddComponent<engine::Rigidbody2D>();
    // Each kind freezes rotation: the collider is a circle, and a rolling root would carry its
    // mounts, bar and arrow round with it. Facing is shown by mirroring the visual instead.
    switch (kind) {
        case BodyKind::Walker:
        case BodyKind::Planted:
            b.rb->SetGravityScale(kWalkerGravity);
            b.rb->SetFreezeRotation(true);
            break;
        case BodyKind::Flyer:
            b.rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
            b.rb->SetFreezeRotation(true);
            break;
        case BodyKind::Pushed:
            b.rb->SetGravityScale(0);
            // Drag bleeds off speed, so a pushed body slows down once the force on it stops.
            b.rb->SetDrag(2);
            b.rb->SetFreezeRotation(true);
            break;
    }
    auto* circle = e.AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(t.bodyRadius);
    circle->SetFriction(0);
    b.collider = circle;

    // The router comes first: the wave spawner hands its drop settings to the first carrier it finds.
    e.AddComponent<EnemyDropRouter>();
    b.enemy = e.AddComponent<Enemy>();
    Enemy& en = *b.enemy;
    en.EnemyHealth = t.health;
    en.EnemyDamage = t.damage;
    en.baseCritChance = t.critChance;
    en.damCritPercent = t.critBonus;
    // Both pick-ups are looked up when the enemy is built, not when its template is registered.
    // They are defaults: the router can pass the Enemy another shard template afterwards.
    en.coinDrop = engine::Resources::FindTemplate(EnemyTemplates::kCoin);
    en.itemDrops = engine::Resources::FindTemplate(EnemyTemplates::kShard);
    en.radius = t.bodyRadius;
    // The type comes from the caller and not from the template name, so variants share one: Hover,
    // Diver, Chaser and Drifter all carry Flying.
    e.AddComponent<CheckWalkingEnemyReward>()->enemyType = type;

    // The puppet gets a child of its own so it can be mirrored by a negative scale without
    // flipping the root and everything else attached there.
    b.visual = Child(e, "Visual");
    b.skeleton = b.visual->AddComponent<engine::SkeletonAnimation>(EnemyArt::Puppet(look));
    b.skeleton->initialAnimation = startAnim;
    b.skeleton->sortingOrder = kEnemyOrder;
    en.meshRenderer = b.skeleton;
    en.skeletonAnimation = b.skeleton;
    return b;
}

EnemyPatrol* AddWalker(Body& b, bool pace) {
    const EnemyTuning& t = *b.tuning;
    const float r = t.bodyRadius;
    auto* p = b.root->AddComponent<EnemyPatrol>();
    p->enemyTrf = b.visual->ref();
    // Exactly one of the two modes is on. The range is handed over only for pacing; a patrolling
    // walker keeps the component's default, which leaves the tuned range free for its shooter.
    p->isPatrol = !pace;
    p->isMoveAroundNShot = pace;
    if (pace) p->rangeMoveAround = t.range;
    p->walkSpeed = t.speed;
    // The layer constants are indices; the shift turns each into a mask holding that one layer.
    p->groundLayer = 1 << MapLayers::kGround;
    p->playerLayerMask = 1 << MapLayers::kPlayer;
    p->ScanRadius = t.scanRadius;
    p->skeletonAnimation = b.skeleton;
    p->rb2D = b.rb;
    // The edge probe just ahead of the feet; both probes sit under the visual so they turn with it.
    p->groundCheck = Child(*b.visual, "GroundCheck", {r * 0.8f, -r + 0.05f})->ref();
    // The wall sensor covers the front half above the feet, clear of the floor, and is invisible to
    // shots and aim (it would otherwise swallow the character's hits).
    Entity* sensor = Child(*b.visual, "WallSensor", {r * 0.78f, r * 0.15f});
    // Child gave the sensor the enemy layer; it is changed before the collider is added.
    sensor->SetLayer(engine::kIgnoreRaycastLayer);
    auto* box = sensor->AddComponent<engine::BoxCollider2D>();
    // With a radius of 0.5 the box is 0.25 wide and 0.5 high around (0.39, 0.075). It reaches from
    // x 0.265 to 0.515, just past the body's edge, and its bottom at -0.175 stays well above the
    // feet at -0.5.
    box->SetSize({r * 0.5f, r});
    box->SetIsTrigger(true);
    p->bodyCollider = box;
    return p;
}

// MirrorMount writes the position again from baseLocal at every turn, so move a mount through that
// field; a change made only to the transform is lost.
Entity* Mount(Body& b, const char* name, Vector2 local, float angle) {
    Entity* m = Child(*b.root, name, local);
    m->transform().SetLocalEulerAngles({0, 0, angle});
    auto* mirror = m->AddComponent<MirrorMount>();
    mirror->visual = b.visual->ref();
    mirror->baseLocal = local;
    mirror->baseAngle = angle;
    return m;
}

Entity* AimedMount(Body& b) {
    Entity* m = Mount(b, "Shooter", EnemyArt::Muzzle(b.look));
    // The shooter sets this angle itself; mirroring it as well would overwrite the aim whenever
    // the enemy turns.
    m->GetComponent<MirrorMount>()->mirrorAngle = false;
    return m;
}

void AddMuzzles(Body& b, std::initializer_list<float> angles, std::vector<engine::EntityRef>& muzzles) {
    // Numbering starts at 0 on each call, so a second call for the same enemy would repeat both
    // the names and the muzzle points.
    int i = 0;
    for (float angle : angles) {
        std::string name = "Muzzle" + std::to_string(i);
        muzzles.push_back(Mount(b, name.c_str(), EnemyArt::Muzzle(b.look, i), angle)->ref());
        ++i;
    }
}

const engine::EntityTemplate* Shot(const char* name) {
    return engine::Resources::FindTemplate(name);
}

EnemyFlying* AddFlyer(Body& b) {
    auto* fly = b.root->AddComponent<EnemyFlying>();
    fly->speed = b.tuning->speed;
    fly->ScanRadius = b.tuning->scanRadius;
    fly->playerLayerMask = 1 << MapLayers::kPlayer;
    fly->MaxRandom = b.tuning->range;
    return fly;
}

engine::PatternEmitter* AddPatternEmitter(Body& b, std::vector<engine::PatternShot> shots, bool autoStart,
                                          float startDelay) {
    Entity* holder = Mount(b, "Emitter", EnemyArt::Muzzle(b.look));
    auto* emitter = holder->AddComponent<engine::PatternEmitter>();
    const engine::EntityTemplate* bullet = engine::Resources::FindTemplate(EnemyBulletTemplates::kPattern);
    // Every shot gets the same bullet, whatever the caller put there. This has to happen before
    // the list is moved into the emitter.
    for (engine::PatternShot& s : shots) s.bullet = bullet;
    emitter->shots = std::move(shots);
    emitter->loop = true;
    emitter->aimTag = "Player";
    holder->AddComponent<EnemyPatternShot>()->emitter = emitter;
    Enemy& en = *b.enemy;
    // The lists are replaced, not extended, so a second emitter on the same enemy would push out
    // the first. Index 0 is the single entry.
    en.m_goShotCtrlList = {holder->ref()};
    en.shotTypeIndex = 0;
    en.patternShots = {emitter};
    en.bulletETemplate = bullet;
    // Hover passes false here; PatternStand passes true, with its shot interval as the delay.
    en.shootable = autoStart;
    en.timeDelayStart = startDelay;
    return emitter;
}

void AddHealthBar(Body& b, float width, bool alwaysShown) {
    const Vector2 size = EnemyArt::Size(b.look);
    // The bar floats 0.2 above the top of the look: one that is 1 unit tall puts it at y 0.7.
    Entity* holder = Child(*b.root, "HealthBar", {0, size.y / 2 + 0.2f});
    auto* bar = holder->AddComponent<engine::ProgressBar>();
    bar->transitionSpeed = 1.5f;
    // Set at once, as an ordinary change would be animated and the bar would be seen filling up at
    // spawn.
    bar->SetValueImmediate(1);
    auto* view = holder->AddComponent<WorldHealthBar>();
    view->bar = bar;
    view->width = width;
    view->alwaysShown = alwaysShown;
    auto* back = Child(*holder, "Back")->AddComponent<engine::SpriteRenderer>();
    back->sprite = EnemyArt::BarBack();
    // The back sticks out 0.04 beyond each end of the fill: a width of 1 gives a back of 1.08.
    back->size = {width + 0.08f, 0.2f};
    back->sortingOrder = kBarOrder;
    auto* fill = Child(*holder, "Fill")->AddComponent<engine::SpriteRenderer>();
    fill->sprite = EnemyArt::BarFill();
    fill->size = {width, 0.09f};
    fill->color = alwaysShown ? engine::Color::RGBA8(255, 64, 160) : engine::Color::RGBA8(255, 70, 80);
    fill->sortingOrder = kBarOrder + 1;
    view->back = back;
    view->fill = fill;
    b.enemy->bars.push_back(bar);
}

void AddOffscreenArrow(Body& b) {
    Entity* arrow = Child(*b.root, "OffscreenArrow");
    auto* sprite = arrow->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = EnemyArt::Arrow();
    sprite->sortingOrder = kArrowOrder;
    // The arrow starts transparent; showing it is left to CheckEnemyVisible, which gets the puppet
    // to test and this sprite to change.
    sprite->SetAlpha(0);
    auto* check = arrow->AddComponent<CheckEnemyVisible>();
    check->ERenderer = b.skeleton;
    check->rend = sprite;
    check->edgeInset = 0.55f;
}

}  // namespace EnemyParts
