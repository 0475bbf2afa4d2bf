#pragma once
// A standing shooter's three-way wave: one shot along its facing and two bent ones from either side,
// aimed at the character or fixed at a steep angle.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
struct EntityTemplate;
class SkeletonAnimation;
}  // namespace engine
class GameManager;
class Player;
class Enemy;
class AudioManager;

class ThreeWayWaveShot : public engine::Component {
public:
    const engine::EntityTemplate* bullet = nullptr;
    float timeShot = 3;
    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    std::string statedefault = "idle";
    std::string state1 = "bansung";
    Player* player = nullptr;
    Enemy* enemy = nullptr;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    bool targetPlayer = false;  // aim at the character; otherwise the fixed angle
    std::vector<float> posx;    // bends of the two side shots (two entries)
    std::vector<float> posy;
    engine::RoutineHandle waveShotCo;

    static constexpr float kFixedAngle = 170;
    static constexpr float kWindUp = 0.3f;
    static constexpr float kSideOffset = 0.5f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine StartWaveShot();

private:
    bool HasBends();
    bool started_ = false;
    bool warnedBends_ = false;
};
