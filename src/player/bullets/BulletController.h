#pragma once
// Hit detection and damage hand-off of every shot, the character's and the enemies'. A short circle
// cast ahead of the bullet each physics step finds what it touches; what was hit decides the rest
// (the bullet passes the plain damage).
#include <vector>

#include "core/GameEnums.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
struct EntityTemplate;
}
class Player;
class GameManager;
class BulletMovement;

class BulletController : public engine::Component {
public:
    Player* player = nullptr;
    GameManager* gameManager = nullptr;
    BulletMovement* bulletMovement = nullptr;
    // The enemy that fired this bullet: the reflected damage goes to its IHealth.
    engine::EntityRef enemy;
    float damage = 50;
    float reflectDam = 0;
    int worldLayerMask = engine::kDefaultRaycastLayers;
    float ScanRadius = 0.15f;
    bool check = true;
    engine::Vector3 _lastPosition{};
    int bounceNum = 0;
    bool takeDamageOnce = false;
    std::vector<engine::Collider2D*> ignoreColliders;
    engine::Vector3 eulerAnglesSaved{};
    engine::Collider2D* collider2D = nullptr;
    bool explodeOnDestroy = false;
    const engine::EntityTemplate* explodion = nullptr;
    const engine::EntityTemplate* ParticalExplode = nullptr;
    BulletType bulletTypes = BulletType::None;
    // Seconds after each launch a shot that met nothing goes back; 0 keeps it until something ends it.
    float lifetime = 0;

    // Length of the scan ahead of the bullet.
    static constexpr float kScanDistance = 0.25f;

    void TryDoDamage(const engine::RaycastHit2D& hit);
    // Back to the pool when pooled, otherwise gone at the end of the frame.
    void DestroyBullet();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision2D& c) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SaveRotation();
    engine::Routine Expire();
};
