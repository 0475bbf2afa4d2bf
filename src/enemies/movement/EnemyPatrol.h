#pragma once
// The walker: walks along its floor and turns at edges and walls, or paces between one unit left of
// where it started and rangeMoveAround to the right. Shooters pause and turn it while they fire; freeze,
// ice and zap hits stop or slow it for a while. Touching the character deals contact damage.
//
// Set-up: groundCheck (the edge probe in front of the feet) and bodyCollider (the wall sensor, kept clear
// of the floor) belong under enemyTrf, so that mirroring the visual turns them with it.
#include "core/GameInterfaces.h"
#include "enemies/movement/EnemyMover.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace engine
class RunContext;
class GameManager;
class Player;

class EnemyPatrol : public engine::Component, public EnemyMover {
public:
    RunContext* run = nullptr;  // the scene's, cached at first frame
    GameManager* gameManager = nullptr;
    Player* player = nullptr;
    engine::EntityRef enemyTrf;  // the visual mirrored to face the walking direction
    bool isPatrol = false;       // walk the floor, turning at edges and walls
    bool isFliped = false;       // facing left
    bool isMoveAroundNShot = false;
    float rangeMoveAround = 5;  // right-hand pacing limit from the origin
    bool mustPatrol = false;
    bool mustTurn = false;  // no floor under the probe
    float speed = 0;
    engine::Rigidbody2D* rb2D = nullptr;
    float walkSpeed = 1;         // signed; per physics step, so 100 walks 2 units a second at 0.02 s steps
    float walkSpeedOrigin = 0;   // restored after a pause, freeze or slow-down; signed like the direction
    float walkSpeedOrigin2 = 0;  // the unsigned starting speed
    engine::Vector3 originPos;
    engine::EntityRef groundCheck;
    engine::LayerMask groundLayer;
    engine::Collider2D* bodyCollider = nullptr;
    float ScanRadius = 0;
    engine::LayerMask playerLayerMask;
    engine::Vector3 _lastPosition;
    float TimeDealDamageRate = 0.5f;
    float nextTimeDealDamage = 0;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;  // sped up for very fast walkers
    engine::RoutineHandle iceShotCo, freezeShotCo;
    engine::Vector3 scaleOrigin;

    static constexpr float kGroundProbeRadius = 0.2f;
    static constexpr float kFloorRayLength = 1.5f;
    static constexpr float kContactDistance = 0.25f;
    static constexpr float kLeftPaceRange = 1;
    static constexpr float kFastWalk = 450;
    static constexpr float kFastAnimation = 1.5f;

    // IMoving: a zap stops the walker for t seconds.
    void FreezeFor(float t) override;
    void FreezeShotActive() override;
    void IceShotsActive() override;
    engine::Routine FreezeShotA();
    engine::Routine IceShotsA();
    engine::Routine FrezzedA(float t);

    // Used by the shooters while they fire.
    void StopWalking();
    void ContinueWalking();
    void FlipedE();
    void FlipBackOrigin();

    void TryDoDamage(const engine::RaycastHit2D& hit);

    void Start() override;
    void FixedUpdate() override;

private:
    void Patrol();
    void Flip();
    void MoveAroundAndShoot();
    void Turn(float w);
    void SetFacing(bool left);
    void ApplyWalkVelocity();
};
