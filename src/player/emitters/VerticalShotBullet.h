#pragma once
// Vertical Shot perk: one bullet straight up and one straight down every shared delay.
#include "platform/Component.h"

namespace engine {
struct EntityTemplate;
}
class Player;

class VerticalShotBullet : public engine::Component {
public:
    const engine::EntityTemplate* VerticalBullet = nullptr;
    engine::RoutineHandle vCorotine;
    Player* player = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Fire();
};
