#pragma once
// The hovering shooter: glides between five random points near where it was made and, standing on
// each one, charges up for 1.5 s and fires its enemy's pattern emitter for 0.5 s while it already
// glides on to the next. Touching the character deals contact damage; freeze, ice and zap hits stop
// or slow it for a while.
//
// The glide moves the entity directly. A physics body on it is made kinematic at the first frame and
// held still (velocity zeroed every step), so it never drifts off the waypoint the firing waits for.
#include <vector>

#include "core/GameInterfaces.h"
#include "enemies/movement/EnemyMover.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine
class AudioManager;
class Enemy;
class RunContext;
class Player;

class EnemyMovementHV : public engine::Component, public EnemyMover {
public:
    RunContext* run = nullptr;  // the scene's, cached at first frame
    AudioManager* audioManager = nullptr;
    Player* player = nullptr;
    std::vector<engine::Vector3> posList1;  // the five waypoints
    float speed = 0;                        // units per second
    float speedOrigin = 0;
    int index = 0;  // current waypoint
    engine::Rigidbody2D* rb2D = nullptr;
    bool once = false;       // the firing sequence runs
    Enemy* enemy = nullptr;  // whose pattern emitter fires (found on the entity when not set)
    float MinRandom = 0, MaxRandom = 5;
    float TimeDealDamageRate = 0.5f;
    float nextTimeDealDamage = 0;
    engine::Vector3 _lastPosition;  // stays at the world origin: the contact cast points away from it
    float ScanRadius = 0;
    engine::LayerMask playerLayerMask;
    bool eCanShoot = false;
    engine::ParticleSystem* accumulationFx = nullptr;  // the charge-up, optional

    static constexpr float kChargeSeconds = 1.5f;
    static constexpr float kFireSeconds = 0.5f;
    static constexpr int kShotSound = 0;
    static constexpr float kContactLift = 0.5f;
    static constexpr float kContactDistance = 0.25f;

    void GeneratePos();
    void FreezeFor(float t) override;
    void FreezeShotActive() override;
    void IceShotsActive() override;
    engine::Routine FreezeShotA();
    engine::Routine IceShotsA();
    engine::Routine FrezzedA(float t);
    void TryDoDamage(const engine::RaycastHit2D& hit);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void move();
    engine::Routine DelayT();
};
