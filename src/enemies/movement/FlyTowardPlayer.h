#pragma once
// The diver: hops three times between random points near itself (never the last of the five), pauses,
// then dives at where the character is, and starts over. Touching the character while the game is
// played deals contact damage.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Collider2D;
}
class EnemyMovementHV;
class GameManager;
class Player;

class FlyTowardPlayer : public engine::Component {
public:
    Player* player = nullptr;
    GameManager* gameManager = nullptr;
    EnemyMovementHV* movementHV = nullptr;
    std::vector<engine::Vector3> posList1;
    float MinRandom = 0, MaxRandom = 2;
    float ScanRadius = 0;
    engine::LayerMask groundLayer;
    engine::LayerMask playerLayer;
    engine::Vector3 _lastPosition;
    engine::Collider2D* collider = nullptr;
    float TimeDealDamageRate = 0.5f;
    float nextTimeDealDamage = 0;

    static constexpr int kHops = 3;
    static constexpr float kPickWait = 0.1f;
    static constexpr float kHopSeconds = 1;
    static constexpr float kPauseSeconds = 1;
    static constexpr float kDiveSeconds = 1.5f;
    static constexpr float kDiveWait = 1;
    static constexpr float kContactLift = 0.5f;
    static constexpr float kContactDistance = 0.5f;

    // Replaces the waypoints with five new ones around the current position.
    void GeneratePos();
    void TryDoDamage(const engine::RaycastHit2D& hit);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    engine::Routine DetectTowardPlayer();
    void MoveTo(engine::Vector3 to, float seconds);
    void KillMoves();

    uint64_t hopTween_ = 0, diveTween_ = 0;
};
