#pragma once
// Turns the legs to face the way the body travels, easing over a few frames.
#include "platform/Component.h"

class Player;
class GameManager;

class LegRotator : public engine::Component {
public:
    Player* player = nullptr;
    GameManager* gameManager = nullptr;

    void Start() override;
    void Update() override;
};
