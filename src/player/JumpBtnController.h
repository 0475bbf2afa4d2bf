#pragma once
// The on-screen jump button's hold timer: with the jetpack perk, holding the button past a short delay
// lights the jetpack for one burn.
#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

class Player;
class PlayerMovement;

class JumpBtnController : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    static constexpr float kHoldDelay = 0.3f;
    static constexpr float kBurnWithoutJumps = 0.3f;

    PlayerMovement* playerMovement = nullptr;
    Player* player = nullptr;
    engine::RoutineHandle pressCorotine;
    float flyTimeDefault = 0;
    float flyJetpackTime = 0.7f;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    // The same as the pointer callbacks, for the keyboard and tests.
    void Press();
    void Release();

    void Start() override;

private:
    engine::Routine HoldRoutine();
};
