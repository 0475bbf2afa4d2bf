#pragma once
// The flyer, also the bosses that fly: glides between five random points and, arriving on each one,
// fires its boss patterns, waits 1.5 s and moves on 0.5 s later. Touching the character deals contact
// damage; freeze, ice and zap hits stop or slow it for a while. It moves its entity directly and sets
// no body velocity.
#include <vector>

#include "core/GameInterfaces.h"
#include "enemies/movement/EnemyMover.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"

class FlyingBossAttacks;
class FlyerPairedShot;
class RunContext;
class Player;

class EnemyFlying : public engine::Component, public EnemyMover {
public:
    RunContext* run = nullptr;  // the scene's, cached at first frame
    Player* player = nullptr;
    FlyingBossAttacks* bulletBoss6 = nullptr;  // optional: fired at each waypoint
    FlyerPairedShot* buletShotE7 = nullptr;  // optional: fired at each waypoint
    bool boss6 = false;
    float speed = 0;  // units per second
    float ScanRadius = 0;
    engine::LayerMask playerLayerMask;
    engine::Vector3 _lastPosition;
    float speedOrigin = 0;
    std::vector<engine::Vector3> posList;  // the five waypoints
    engine::Vector3 originPos;
    int index = 0;
    bool once = false;  // the sequence at a waypoint runs
    float TimeDealDamageRate = 0.5f;
    float nextTimeDealDamage = 0;
    float MinRandom = -3.5f, MaxRandom = 5;

    static constexpr float kShotWaitSeconds = 1.5f;
    static constexpr float kLeaveSeconds = 0.5f;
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
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Routine DelayT();
};
