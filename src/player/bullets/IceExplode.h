#pragma once
// A death explosion (ice or blast): for its short life it hits every enemy in reach each physics step;
// the ice kind also freezes them, longer with more Death Ice perks.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

class Player;
class RunContext;

class IceExplode : public engine::Component {
public:
    Player* player = nullptr;
    RunContext* run = nullptr;
    bool check = true;
    engine::Vector3 _lastPosition{};  // never moved: the scan runs along the position vector
    int EnemyLayerMask = engine::kDefaultRaycastLayers;
    float damage = 50;
    engine::Entity* icePartical = nullptr;
    float ScanRadius = 1.5f;
    bool takeDamageOnce = true;
    bool onlyBlastNotFreeze = false;

    static constexpr float kLife = 0.7f;
    static constexpr float kDestroyAfterHide = 0.2f;
    static constexpr float kScanDistance = 0.25f;

    // Freeze length for a Death Ice count (0: no freeze).
    static float FreezeSeconds(int deathIceCount);

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine Life();
    std::vector<engine::RaycastHit2D> hits_;
};
