/*
 * Keeps the menu's mission button up to date: its picture follows the stored wave and its marker
 * follows claimable missions. Start subscribes to the marker events and runs one check of its own;
 * after that the marker changes when those events are posted, as RewardsController does on
 * closing. A press does not open the panel directly but posts an event after a short delay.
 */
#include "menu/rewards/RewardsBtn.h"

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "menu/MenuController.h"
#include "menu/rewards/RewardsController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UiImage.h"

using engine::NextFrame;
using engine::WaitSeconds;

void RewardsBtn::Start() {
    gameManager = GameManager::Instance;
    menuController = MenuController::Instance;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RegisterListener(EventID::EnableNotiReward, Observer::Callback(this, &RewardsBtn::EnableNoti));
    bus.RegisterListener(EventID::DisableNotiReward, Observer::Callback(this, &RewardsBtn::DisableNoti));
    if (!sprites.empty()) {
        // Waves past the last picture keep the last one.
        const int w = DataGame::WaveIdData();
        // Wave 5 with 4 pictures gives index 3, and a negative wave gives 0; the empty list is
        // ruled out above, or size() - 1 would wrap.
        const size_t i = w < 0 ? 0 : std::min(static_cast<size_t>(w), sprites.size() - 1);
        if (engine::UiImage* img = waveImg.get()) img->SetSprite(sprites[i]);
    }
    StartRoutine(CheckMarker());
}

engine::Routine RewardsBtn::CheckMarker() {
    co_await WaitSeconds(0.1f);
    if (gameManager && gameManager->playerData &&
        RewardsController::AnyClaimable(gameManager->playerData->rewards, DataGame::WaveIdData()))
        EnableNoti();
}

void RewardsBtn::EnableNoti() {
    if (engine::Entity* e = rewardNoti.get()) e->SetActive(true);
    if (engine::Entity* e = ParticalNoti.get()) e->SetActive(true);
    if (engine::ParticleSystem* p = particleNotiP.get()) p->Play();
}

void RewardsBtn::DisableNoti() {
    if (engine::Entity* e = rewardNoti.get()) e->SetActive(false);
    if (engine::Entity* e = ParticalNoti.get()) e->SetActive(false);
}

bool RewardsBtn::markerShown() const {
    const engine::Entity* e = rewardNoti.get();
    return e && e->activeSelf();
}

void RewardsBtn::OpenReward() {
    if (!menuController) menuController = MenuController::Instance;
    // Stored before the event goes out, because RewardsController::BuildEntries reads waveid to
    // choose the wave its cards show.
    if (menuController) menuController->waveid = DataGame::WaveIdData();
    StartRoutine(OpenLater());
}

engine::Routine RewardsBtn::OpenLater() {
    co_await WaitSeconds(0.2f);
    Observer::EventDispatcher::Instance().PostEvent(EventID::OpenReward);
    co_await WaitSeconds(0.7f);
}
