#pragma once
// Cross Shot perk: four bullets every shared delay, each turned toward one of the emitter's four child
// points and bent by its (dirX, dirY) pair.
#include "platform/Component.h"

namespace engine {
struct EntityTemplate;
}
class Player;

class CrossShot : public engine::Component {
public:
    const engine::EntityTemplate* CrossBullet = nullptr;
    engine::RoutineHandle cCorotine;
    Player* player = nullptr;
    float dirX = 0, dirY = 0, dirX1 = 0, dirY1 = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Fire();
};
