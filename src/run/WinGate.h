#pragma once
// The exit gate: once the barrier is gone, the character walking into it ends the map.
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

class IRunCharacter;
class GameController;
class GameManager;

class WinGate : public engine::Component {
public:
    IRunCharacter* player = nullptr;
    engine::EntityRef playerTrf;
    int playerLayerMask = 0;
    float ScanRadius = 0.5f;
    engine::Vector3 _lastPosition;
    bool check = false;
    GameController* gameController = nullptr;
    GameManager* gameManager = nullptr;

    void CheckWinGate();
    void WinSequence();
    // An interstitial asked for by this gate has not closed yet.
    bool adPending() const { return adPending_; }

    void Start() override;
    void FixedUpdate() override { CheckWinGate(); }

private:
    engine::Routine PublishPosition();
    bool adPending_ = false;
};
