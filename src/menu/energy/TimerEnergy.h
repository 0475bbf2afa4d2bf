#pragma once
// A process-wide refill countdown: while the stored energy is below the menu's maximum it counts
// `timeToRecoverEnergy` down and starts over, posting the time left every frame the menu is shown.
// The first one made survives scene changes; any later one removes itself.
#include "platform/Component.h"

class GameManager;

class TimerEnergy : public engine::Component {
public:
    static constexpr int kFullEnergy = 25;

    static TimerEnergy* Instance() { return instance_; }

    GameManager* gameManager = nullptr;
    float currentTimer = 0;
    bool startTime = false;
    float timeToRecoverEnergy = 25;

    void CheckStartTimeEnergy();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static TimerEnergy* instance_;
};
