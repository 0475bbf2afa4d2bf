#pragma once
// Back Shot perk: one bullet opposite to the aim every shared delay plus delayT.
#include "platform/Component.h"

namespace engine {
struct EntityTemplate;
}
class Player;

class PlayerBackShot : public engine::Component {
public:
    const engine::EntityTemplate* backBullet = nullptr;
    float delayT = 0;
    Player* player = nullptr;
    engine::RoutineHandle bCorotine;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Fire();
};
