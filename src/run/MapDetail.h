#pragma once
// One per map: hands the map's camera bounds, gate position, platforms, enemies and music to the run.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {
class Collider2D;
}
class AudioManager;
class GameController;

class MapDetail : public engine::Component {
public:
    AudioManager* audioManager = nullptr;
    engine::EntityRef winGate;
    engine::Collider2D* confiner = nullptr;
    GameController* gameController = nullptr;
    engine::Vector3 winGatePos;
    float ExpMap = 0;
    std::vector<engine::Collider2D*> listPlatformColl;
    engine::EntityRef enemyHolder;
    int BGMid = 0;

    void Awake() override;
    void Start() override;
};
