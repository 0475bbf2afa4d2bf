/*
 * Casts a circle at the gate on each physics step and ends the map once it hits a non-trigger
 * collider in playerLayerMask. CheckWinGate decides whether the win comes at once or after an
 * interstitial; WinSequence then posts the win events, shrinks the character and adds the wave's
 * gold. The flags check and adPending_ keep later steps from repeating either.
 */
#include "run/WinGate.h"

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/physics/Physics2D.h"
#include "run/GameController.h"
#include "core/RunCharacter.h"
#include "services/AdlinkBridge.h"

void WinGate::Start() {
    gameController = GameController::Instance;
    gameManager = GameManager::Instance;
    player = gameController && gameController->player ? gameController->player
                                                      : scene()->FindObjectOfType<IRunCharacter>();
    if (player) playerTrf = engine::EntityRef(player->CharacterEntity());
    // Kept one up-vector behind, so a gate that does not move casts along its own up axis.
    _lastPosition = transform()->position() - transform()->up();
    StartRoutine(PublishPosition());
}

engine::Routine WinGate::PublishPosition() {
    co_await engine::WaitSeconds(0.1f);
    RunContext::Of(*scene()).winGatePos = transform()->position();
}

void WinGate::CheckWinGate() {
    const engine::Vector3 pos = transform()->position();
    const engine::Vector3 dir3 = pos - _lastPosition;
    const engine::Vector2 dir(dir3.x, dir3.y);
    engine::RaycastHit2D hit =
        engine::Physics2D::CircleCast(engine::Vector2(pos.x, pos.y), ScanRadius, dir, 0.25f, playerLayerMask);
    // While an interstitial is up the gate has not triggered yet; it must not ask again.
    if (!hit || hit.isTrigger || check || adPending_ || !gameManager) return;
    // Counts 0 and 1 win at once and go up by one; 2 resets the count and asks for an
    // interstitial, so starting from 0 that is the third win.
    if (gameManager->countToPlayAds < 2) {
        WinSequence();
        gameManager->countToPlayAds += 1;
    } else if (gameManager->countToPlayAds == 2) {
        gameManager->countToPlayAds = 0;
        // The gate may be destroyed before the interstitial closes; the reference then gives null
        // and the callback does nothing.
        engine::ComponentRef<WinGate> self(this);
        adPending_ = true;
        auto onClose = [self] {
            if (WinGate* g = self.get()) {
                g->adPending_ = false;
                g->WinSequence();
                engine::Debug::Log("ads loaded!");
            }
        };
        const bool shown = AdlinkBridge::instance && AdlinkBridge::instance->ShowInterAdsAdlink(onClose);
        if (!shown) {
            adPending_ = false;
            WinSequence();
            engine::Debug::Log("ads loaded!");
        }
    }
}

void WinGate::WinSequence() {
    if (check) return;
    engine::Debug::Log("winnnnn");
    // Set before posting, so a listener that leads back here returns at once.
    check = true;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.PostEvent(EventID::OnPlayerWin);
    bus.PostEvent(EventID::DisableGravity);
    bus.PostEvent(EventID::CheckRewards);
    bus.PostEvent(EventID::DisableJoystick);
    if (engine::Entity* body = playerTrf.get()) engine::TweenScale(body->transform(), 0.0f, 1.3f);
    if (gameManager && gameController) {
        const auto wave = static_cast<size_t>(DataGame::WaveIdData());
        const auto& waves = gameController->run().waveInfos;
        // A negative wave id turns into a huge size_t, so it fails this test too and adds no gold.
        if (wave < waves.size()) gameManager->goldEarn += waves[wave].goldEarn;
    }
}
