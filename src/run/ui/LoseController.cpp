/*
 * Runs the defeat panel from its staged reveal to a revive or the way home. Enabling starts the
 * fades and button pops, and disabling puts alpha and scale back to zero so that the next opening
 * can play them again. A revive tap waits briefly and asks for a rewarded video; the character is
 * restored only from the video's completion callback, which also sets the stored flag that refuses
 * any further revive.
 */
#include "run/ui/LoseController.h"

#include "core/DataGame.h"
#include "core/Tuning.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"
#include "player/Player.h"
#include "player/PlayerVelocity.h"
#include "run/GameController.h"
#include "run/LevelSystem.h"
#include "run/ui/UIController.h"
#include "services/AdlinkBridge.h"
#include "services/TrelmoBridge.h"

using Observer::EventDispatcher;

namespace {

void ScaleNow(const engine::EntityRef& ref, float s) {
    if (engine::Entity* e = ref.get()) {
        // A tween still running on the entity would overwrite the new scale on its next step, so
        // it is ended first.
        engine::TweenManager::Of(*e->scene()).KillTarget(e);
        e->transform().SetLocalScale({s, s, s});
    }
}

void ScaleOver(const engine::EntityRef& ref, float s, float time) {
    if (engine::Entity* e = ref.get())
        engine::TweenScale(e->transform(), s, time)->SetEase(engine::Ease::OutBack);
}

}  // namespace

void LoseController::OnEnable() {
    requesting_ = false;  // a wait cut short by an earlier deactivation asks for nothing any more
    // gameManager is filled in Start, so an enable that comes before it falls back to the
    // instance.
    if (GameManager* hub = gameManager ? gameManager : GameManager::Instance)
        hub->showInterstitialAds([] { engine::Debug::Log("lose Ads"); });
    StartRoutine(LoseRoutine());
}

void LoseController::Start() {
    gameManager = GameManager::Instance;
    gameController = GameController::Instance;
    player = Player::Instance;
    StartRoutine(ActivateLater());
    if (TrelmoBridge::instance)
        TrelmoBridge::instance->LogEvent(
            TrelmoBridge::DieInWaveEventName(DataGame::WaveIdData(), DataGame::LevelIdData()));
}

void LoseController::OnDisable() {
    if (engine::Entity* notice = videoNotice.get()) notice->SetActive(false);
    for (engine::UiImage* img : images)
        if (img) {
            // The fade may still be under way; left alive, it would raise the alpha again after
            // the reset.
            engine::TweenManager::Of(*img->scene()).KillTarget(img->entity());
            img->SetAlpha(0);
        }
    for (engine::UiText* t : labels)
        if (t) {
            engine::TweenManager::Of(*t->scene()).KillTarget(t->entity());
            t->SetAlpha(0);
        }
    ScaleNow(homeBtn, 0);
    ScaleNow(ReviveBtn, 0);
}

engine::Routine LoseController::LoseRoutine() {
    for (engine::UiImage* img : images)
        if (img) engine::TweenFade(*img, 1, 0.4f);
    for (engine::UiText* t : labels)
        if (t) engine::TweenFade(*t, 1, 0.4f);
    // The buttons come in after the pictures: revive 0.2 s after opening, home at 0.6 s. A revive
    // already spent keeps its button at scale 0.
    co_await engine::WaitSeconds(0.2f);
    if (DataGame::IsReviveData() == 1)
        ScaleNow(ReviveBtn, 0);
    else
        ScaleOver(ReviveBtn, 1, 0.5f);
    co_await engine::WaitSeconds(0.4f);
    ScaleOver(homeBtn, 1, 0.5f);
}

engine::Routine LoseController::ActivateLater() {
    co_await engine::WaitSeconds(0.5f);
    // Only while the defeat stands: a revive paid within this time must not bring the panel back.
    if (gameManager && gameManager->gameState != GameState::Lose) co_return;
    if (gameController)
        if (engine::Entity* panel = gameController->run().losePanel.get()) panel->SetActive(true);
}

void LoseController::Revive() {
    if (DataGame::IsReviveData() != 0 || requesting_) return;
    StartRoutine(ReviveRoutine());
}

engine::Routine LoseController::ReviveRoutine() {
    requesting_ = true;
    co_await engine::WaitSeconds(0.3f);
    requesting_ = false;
    // Home was tapped meanwhile: the run is over, nothing to revive.
    if (UIController::Instance && UIController::Instance->returningHome()) co_return;
    // Looked up only after the wait, so the bridge used is the one that exists when the video is
    // asked for.
    AdlinkBridge* ads = AdlinkBridge::instance;
    // The video reports after this frame, maybe once this panel is gone: the action checks for it.
    engine::ComponentRef<LoseController> self(this);
    auto completed = [self] {
        if (LoseController* c = self.get()) c->OnReviveVideoCompleted();
    };
    auto failed = [] { engine::Debug::Log("LoseController: the revive video did not complete"); };
    auto unavailable = [self] {
        if (LoseController* c = self.get()) c->ShowVideoUnavailable();
    };
    // A missing bridge or a false return ends in the same notice as the unavailable callback.
    if (!ads || !ads->ShowRewarAdsAdlink(completed, failed, unavailable)) {
        engine::Debug::Log("LoseController: no revive video to show");
        ShowVideoUnavailable();
    }
}

void LoseController::ShowVideoUnavailable() {
    // The revive button stays: the player may try again or go home.
    engine::Entity* notice = videoNotice.get();
    if (!notice) return;
    notice->SetActive(true);
    // Ends the earlier countdown so that each notice gets its full 2.5 s; otherwise the first
    // timer would hide the second notice early.
    StopRoutine(noticeRoutine_);
    noticeRoutine_ = StartRoutine(HideNoticeLater());
}

engine::Routine LoseController::HideNoticeLater() {
    // Counted in real time, so a slowed or stopped game clock does not keep the notice up.
    co_await engine::WaitRealSeconds(kNoticeSeconds);
    if (engine::Entity* notice = videoNotice.get()) notice->SetActive(false);
}

void LoseController::OnReviveVideoCompleted() {
    // Paid once per run, whatever the video reports after.
    if (DataGame::IsReviveData() != 0) return;
    // With the state no longer Lose, an ActivateLater still waiting ends without showing the
    // panel.
    if (gameManager) gameManager->gameState = GameState::Playing;
    if (gameController)
        if (engine::Entity* panel = gameController->run().losePanel.get()) panel->SetActive(false);
    auto& bus = EventDispatcher::Instance();
    bus.PostEvent(EventID::SetUpTypeShoot);
    if (!player) player = Player::Instance;
    if (player) {
        // The heal is a share of the maximum added to the current health: with a maximum of 200
        // and a percent of 50, it adds 100.
        player->playerCurrentHealth += player->playerHealth * Tuning::Run().reviveHealPercent / 100;
        player->HealPerkBarAdd();
    }
    bus.PostEvent(EventID::HealPerkFx);
    bus.PostEvent(EventID::ReviveAnim);
    if (player && gameController) {
        const auto& waves = gameController->run().waveInfos;
        const int wave = DataGame::WaveIdData();
        const int level = DataGame::LevelIdData();
        // The stored wave and map ids are not tied to the size of the loaded tables, so both are
        // checked before they are used as indices.
        if (wave >= 0 && static_cast<size_t>(wave) < waves.size() && level >= 0 &&
            static_cast<size_t>(level) < waves[static_cast<size_t>(wave)].playerPos.size()) {
            const engine::Vector3 at = waves[static_cast<size_t>(wave)].playerPos[static_cast<size_t>(level)];
            if (player->body) {
                // The body is moved directly and its velocity cleared, so motion from before the
                // defeat does not carry the character off the start point.
                player->body->SetPosition({at.x, at.y});
                player->body->velocity = {0, 0};
            } else {
                player->entity()->transform().SetPosition(at);
            }
        } else {
            engine::Debug::LogWarning("LoseController: no start point for this map; the character stays put");
        }
    }
    // From here Revive returns at once, a second completion is ignored, and LoseRoutine leaves the
    // revive button hidden.
    DataGame::IsReviveData(1);
}

void LoseController::Restart() {
    if (UIController::Instance) UIController::Instance->ReturnHome();
    if (LevelSystem::Instance) LevelSystem::Instance->CheckEXPBarRestart();
}
