/*
 * Runs one refill countdown that is shared across scenes. CheckRecoverEnergyTime starts it when
 * the stored energy is below full, and Update then posts the remaining time while the game is in
 * the LevelChose state. It changes no energy itself; it only reads the stored value.
 */
#include "menu/energy/TimerEnergy.h"

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

TimerEnergy* TimerEnergy::instance_ = nullptr;

void TimerEnergy::Awake() {
    gameManager = GameManager::Instance;
    if (instance_ && instance_ != this) {
        scene()->Destroy(entity());
        // Returning here keeps a duplicate from taking over instance_ or registering a second
        // listener.
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(entity());
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::CheckRecoverEnergyTime, Observer::Callback(this, &TimerEnergy::CheckStartTimeEnergy));
}

void TimerEnergy::Start() {
    currentTimer = timeToRecoverEnergy;
}

void TimerEnergy::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the instance that stays.
    if (instance_ == this) instance_ = nullptr;
}

void TimerEnergy::CheckStartTimeEnergy() {
    if (DataGame::EnergyData() < kFullEnergy) {
        startTime = true;
        currentTimer = timeToRecoverEnergy;
    }
}

void TimerEnergy::Update() {
    if (!startTime) return;
    currentTimer -= engine::Time::deltaTime;
    if (currentTimer <= 0 && DataGame::EnergyData() < kFullEnergy) currentTimer = timeToRecoverEnergy;
    // The manager may not have existed yet when Awake looked it up.
    if (!gameManager) gameManager = GameManager::Instance;
    if (gameManager && gameManager->gameState == GameState::LevelChose)
        Observer::EventDispatcher::Instance().PostEvent(EventID::UpdateTimeRecoverEnergy, currentTimer);
}
