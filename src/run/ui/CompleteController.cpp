#include "run/ui/CompleteController.h"

#include <string>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/Wallet.h"
#include "platform/Debug.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"
#include "run/GameController.h"
#include "services/AudioManager.h"

using Observer::EventDispatcher;

namespace {

const std::vector<WaveInfo>& Waves(const GameController* gc) {
    if (gc && !gc->run().waveInfos.empty()) return gc->run().waveInfos;
    return DataAssets::Waves()->waveInfos;
}

const WaveInfo* WaveAt(const GameController* gc, int wave) {
    const auto& waves = Waves(gc);
    if (wave < 0 || static_cast<size_t>(wave) >= waves.size()) return nullptr;
    return &waves[static_cast<size_t>(wave)];
}

// Two steps: a quick slide to a point, then a slow drift to the centre line.
void SlideIn(engine::UiText* text, engine::Vector2 first, engine::Vector2 second) {
    if (!text) return;
    engine::TweenFade(*text, 1, 0.5f);
    engine::RectTransform* rt = text->rectTransform();
    if (!rt) return;
    engine::ComponentRef<engine::RectTransform> ref(rt);
    engine::TweenAnchorPos(*rt, first, 0.3f)->OnComplete([ref, second] {
        if (engine::RectTransform* r = ref.get()) engine::TweenAnchorPos(*r, second, 1.0f);
    });
}

}  // namespace

void CompleteController::OnEnable() {
    wave_ = DataGame::WaveIdData();
    finished_ = false;
    if (GameManager* hub = gameManager ? gameManager : GameManager::Instance)
        hub->showInterstitialAds([] { engine::Debug::Log("Complete Ads!!!"); });
    StartRoutine(CompleteRoutine());
}

void CompleteController::Start() {
    gameController = GameController::Instance;
    gameManager = GameManager::Instance;
    if (worldText) worldText->SetText("Wave " + std::to_string(wave_ + 1));
    if (stageText) {
        const WaveInfo* info = WaveAt(gameController, wave_);
        const std::string n = std::to_string(info ? info->EnemyAmount.size() : 0);
        stageText->SetText("Stage " + n + "/" + n);
    }
    EventDispatcher::Instance().PostEvent(EventID::SaveWeaponData);
}

engine::Routine CompleteController::CompleteRoutine() {
    co_await engine::WaitSeconds(0.1f);
    SlideIn(worldText, {-220, 295}, {0, 295});
    SlideIn(stageText, {122, 225}, {0, 225});
    SetUpComplete();
    co_await engine::WaitSeconds(0.2f);
    for (const engine::EntityRef& gift : giftsT)
        if (engine::Entity* g = gift.get()) engine::TweenRotation(g->transform(), {0, 0, 0}, 0.5f);
    co_await engine::WaitSeconds(0.5f);
    if (engine::Entity* close = btnClose.get()) close->SetActive(true);
    // The last wave stays the stored one: a wave id past the table would leave the next run nothing
    // to load.
    const int waves = static_cast<int>(Waves(gameController).size());
    if (wave_ + 1 < waves) {
        DataGame::WaveIdData(wave_ + 1);
    } else {
        engine::Debug::LogWarning("CompleteController: wave " + std::to_string(wave_ + 1) +
                                  " was the last one; it stays the stored wave");
        DataGame::WaveIdData(waves > 0 ? waves - 1 : 0);
    }
    // The wave is settled: a stored level id still at the map count would send a restart straight into
    // the middle of the next wave (the start scene resumes a run when the level id is above 0).
    DataGame::LevelIdData(0);
    finished_ = true;
}

void CompleteController::SetUpComplete() {
    GameManager* hub = gameManager ? gameManager : GameManager::Instance;
    if (AudioManager::Instance) AudioManager::Instance->PlayWinLoseSound(0);

    if (const WaveInfo* info = WaveAt(gameController, wave_)) {
        for (size_t i = 0; i < 2 && i < images.size() && i < info->imgType.size(); ++i) {
            const int kind = info->imgType[i];
            if (!images[i] || kind < 0 || static_cast<size_t>(kind) >= sprites.size()) continue;
            images[i]->SetSprite(sprites[static_cast<size_t>(kind)]);
        }
    }
    if (!hub) {
        engine::Debug::LogError("CompleteController: no hub; the wave's rewards cannot be paid");
        return;
    }
    if (border1Txt) border1Txt->SetText("x" + std::to_string(hub->shardsAmount1));
    if (border2Txt) border2Txt->SetText("x" + std::to_string(hub->shardsAmount2));
    if (border3Txt) border3Txt->SetText("+" + std::to_string(hub->goldEarn));

    // The wave's rewards and their received flags are stored as one step.
    StoreBatch batch;
    if (hub->playerData) {
        const auto w = static_cast<size_t>(wave_);
        auto& rewards = hub->playerData->rewards;
        // Lines 0 to 4 count the wave's progress, one entry per wave. Lines 5 and 6 are kill missions
        // whose entries stand for enemy kinds, not waves: they are claimed in the menu once their kills
        // are made. A line pays only when its mission is met and not yet claimed.
        for (size_t i = 0; i < kProgressLines && i < rewards.size(); ++i) {
            Rewards& line = rewards[i];
            if (w >= line.coins.size() || w >= line.crystals.size() || w >= line.energies.size() ||
                w >= line.isRecieved.size() || w >= line.amountMissions.size() ||
                w >= line.maxAmountMissions.size()) {
                engine::Debug::LogWarning("CompleteController: reward line " + std::to_string(i) +
                                          " has no entry for wave " + std::to_string(wave_));
                continue;
            }
            if (line.isRecieved[w] || line.amountMissions[w] < line.maxAmountMissions[w]) continue;
            Wallet::Add(Currency::Coin, line.coins[w]);
            Wallet::Add(Currency::Crystal, line.crystals[w]);
            DataGame::EnergyData(DataGame::EnergyData() + line.energies[w]);
            line.isRecieved[w] = true;
        }
    }
    EventDispatcher::Instance().PostEvent(EventID::SavePlayerData);
}
