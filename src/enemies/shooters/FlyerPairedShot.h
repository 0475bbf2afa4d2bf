#pragma once
// A flyer's paired shot, fired once per call from its flight sequence: two straight shots at the
// character, the second from behind and above the first.
#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
struct EntityTemplate;
}
class GameManager;
class Player;
class Enemy;
class AudioManager;

class FlyerPairedShot : public engine::Component {
public:
    Player* player = nullptr;
    const engine::EntityTemplate* bullet = nullptr;
    Enemy* enemy = nullptr;
    AudioManager* audioManager = nullptr;
    GameManager* gameManager = nullptr;

    static constexpr float kBeforeAim = 0.1f;
    static constexpr float kBeforeShot = 0.1f;

    // One two-shot volley.
    void E7Shoott();

    void Start() override;

    engine::Routine E7Shoot();

private:
    void Cache();
    bool cached_ = false;
};
