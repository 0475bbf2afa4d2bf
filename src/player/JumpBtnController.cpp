/*
 * Turns a held button into a jetpack burn: Press starts HoldRoutine, which lights the engine after
 * a delay and cuts it when the burn time ends, while Release cuts it early. Both act through flags
 * on PlayerMovement and the player's effect entity.
 */
#include "player/JumpBtnController.h"

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"

void JumpBtnController::Start() {
    player = Player::Instance;
    playerMovement = PlayerMovement::Instance;
    // Kept because HoldRoutine overwrites flyJetpackTime when no jumps are left.
    flyTimeDefault = flyJetpackTime;
}

void JumpBtnController::OnPointerDown(engine::PointerEventData&) {
    Press();
}
void JumpBtnController::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void JumpBtnController::Press() {
    engine::Debug::Log(entity()->name() + " Was Clicked.");
    pressCorotine = StartRoutine(HoldRoutine());
}

void JumpBtnController::Release() {
    if (playerMovement) {
        playerMovement->timeHold = engine::Time::time - playerMovement->startTimePress;
        playerMovement->isPress = playerMovement->engineIsOn = false;
    }
    if (player)
        if (engine::Entity* fx = player->jetpackFx.get()) fx->SetActive(false);
    // Without this, a tap shorter than kHoldDelay would still light the engine after the finger
    // has lifted.
    StopRoutine(pressCorotine);
    pressCorotine = {};
}

engine::Routine JumpBtnController::HoldRoutine() {
    // Lets the jump from the same press finish first, so currentJumps is read after it was spent.
    co_await engine::EndOfFrame();
    if (!player || !playerMovement || !player->isJetpack) co_return;
    flyJetpackTime = flyTimeDefault;
    playerMovement->timeHold = 0;
    playerMovement->startTimePress = engine::Time::time;
    // The jump itself already spent the last jump: only a short lift is left.
    if (player->currentJumps == 0) flyJetpackTime = kBurnWithoutJumps;
    co_await engine::WaitSeconds(kHoldDelay);
    if (engine::Entity* fx = player->jetpackFx.get()) fx->SetActive(true);
    playerMovement->timeHold = engine::Time::time - playerMovement->startTimePress;
    playerMovement->isPress = playerMovement->engineIsOn = true;
    co_await engine::WaitSeconds(flyJetpackTime);
    playerMovement->isPress = playerMovement->engineIsOn = false;
    if (engine::Entity* fx = player->jetpackFx.get()) fx->SetActive(false);
}
