#pragma once
// The pieces every enemy template is assembled from: the body (tag, layer, physics, the Enemy with its
// tuned numbers, the puppet, drops, the kill report), the walker's probes, the shooter mounts, the
// world health bar and the off-screen arrow.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "enemies/art/EnemyArt.h"
#include "enemies/templates/EnemyData.h"
#include "platform/Math.h"

namespace engine {
class Entity;
class EntityRef;
class EntityTemplate;
class Collider2D;
class PatternEmitter;
class Rigidbody2D;
class SkeletonAnimation;
struct PatternShot;
}  // namespace engine
class Enemy;
class EnemyFlying;
class EnemyPatrol;

namespace EnemyParts {

// The enemies' physics layer: hit by the character's shots, passes through the character and other
// enemies (contact damage is a cast, not a collision).
constexpr int kEnemyLayer = 12;
// Names the layer and sets which layers it collides with; safe to call again.
void EnsureLayers();

enum class BodyKind {
    Walker,   // dynamic body under gravity, moved by its walker
    Flyer,    // kinematic body, moved by its behaviour
    Planted,  // dynamic body under gravity that stays where it lands
    Pushed,   // dynamic body without gravity, pushed by forces (the chaser)
};

struct Body {
    engine::Entity* root = nullptr;
    Enemy* enemy = nullptr;
    engine::Entity* visual = nullptr;  // mirrored by walkers to face their way
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    engine::Collider2D* collider = nullptr;
    EnemyLook look = EnemyLook::Walker;
    const EnemyTuning* tuning = nullptr;
};

// The common body. startAnim is the puppet's looping clip ("dibo", "chay" or "idle").
Body Build(engine::Entity& e, const std::string& templateName, EnemyLook look, EnemyType type, BodyKind kind,
           const char* startAnim);

// A floor walker: patrols (turning at edges and walls) or paces from start - 1 to start + range.
EnemyPatrol* AddWalker(Body& b, bool pace);

// A child at a local point that mirrors with its walker's facing (position and angle), for shooters
// and muzzles. angle: degrees the mount points at while the enemy faces right.
engine::Entity* Mount(Body& b, const char* name, engine::Vector2 local, float angle = 0);

// A shooter that turns itself at the character, mounted at the look's first muzzle.
engine::Entity* AimedMount(Body& b);

// One mount "Muzzle<i>" per angle, at the look's muzzle i, appended to `muzzles`.
void AddMuzzles(Body& b, std::initializer_list<float> angles, std::vector<engine::EntityRef>& muzzles);

// The shot template an enemy fires, by name; null when none is registered.
const engine::EntityTemplate* Shot(const char* name);

// The waypoint flyer, with the tuned speed, contact scan and waypoint range.
EnemyFlying* AddFlyer(Body& b);

// A child holding a pattern emitter whose shots become enemy shots, registered as the enemy's
// emitter; started at the first frame after startDelay when autoStart.
engine::PatternEmitter* AddPatternEmitter(Body& b, std::vector<engine::PatternShot> shots, bool autoStart,
                                          float startDelay);

// The bar above the enemy; hidden at full health unless alwaysShown (bosses).
void AddHealthBar(Body& b, float width, bool alwaysShown);
// The arrow that points at the enemy while it is off screen.
void AddOffscreenArrow(Body& b);

}  // namespace EnemyParts
