#include "perks/GiftController.h"

#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "perks/PerkEffects.h"
#include "platform/Debug.h"
#include "platform/Ease.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "player/Player.h"
#include "core/RunContext.h"
#include "services/AdlinkBridge.h"
#include "services/AudioManager.h"

using Observer::EventDispatcher;

namespace {

// Grants look the character up when they land: a video may end after the panel, or the map, is gone.
Player* Body() {
    return Player::Instance;
}

void PostIcon(int id) {
    EventDispatcher::Instance().PostEvent(EventID::UpdateActivePerks, id);
}

}  // namespace

void GiftController::OnEnable() {
    if (RunContext* run = RunContext::Find(scene()))
        if (engine::Entity* banner = run->banner.get()) banner->SetActive(false);
    if (opened_) return;
    opened_ = true;
    EventDispatcher::Instance().PostEvent(EventID::Unmoveable);
    if (GameManager::Instance) GameManager::Instance->gameState = GameState::Pausing;
    audioManager = AudioManager::Instance;
    player = Player::Instance;
    if (engine::Entity* holder = GHolder.get())
        engine::TweenScale(holder->transform(), engine::Vector3(1, 1, 1), 0.5f)
            ->SetEase(engine::Ease::InBounce)
            ->SetUpdate(true);
}

void GiftController::OnDisable() {
    if (engine::Entity* notice = videoNotice.get()) notice->SetActive(false);
    // Turning the banner on again lets its own component decide whether it shows.
    if (RunContext* run = RunContext::Find(scene()))
        if (engine::Entity* banner = run->banner.get()) banner->SetActive(true);
}

void GiftController::Offer(void (*grant)()) {
    if (!isWatchVideo) {
        grant();
        CloseGiftPanel();
        return;
    }
    if (waitingVideo_) return;  // one video at a time
    // The panel stays until the video closes: a video that cannot be shown leaves the gifts on offer.
    engine::ComponentRef<GiftController> self(this);
    auto completed = [self, grant] {
        grant();
        if (GiftController* g = self.get()) g->CloseAfterVideo();
    };
    auto closedEarly = [self] {
        if (GiftController* g = self.get()) g->CloseAfterVideo();
    };
    auto unavailable = [self] {
        if (GiftController* g = self.get()) g->ShowVideoUnavailable();
    };
    if (AdlinkBridge::instance && AdlinkBridge::instance->ShowRewarAdsAdlink(completed, closedEarly, unavailable))
        waitingVideo_ = true;
    else
        ShowVideoUnavailable();
}

void GiftController::CloseAfterVideo() {
    waitingVideo_ = false;
    if (entity()->activeSelf()) CloseGiftPanel();
}

void GiftController::ShowVideoUnavailable() {
    waitingVideo_ = false;
    engine::Debug::Log("GiftController: no gift video to show");
    engine::Entity* notice = videoNotice.get();
    if (!notice || !entity()->activeInHierarchy()) return;
    notice->SetActive(true);
    StopRoutine(noticeRoutine_);
    noticeRoutine_ = StartRoutine(HideNoticeLater());
}

engine::Routine GiftController::HideNoticeLater() {
    // Real time: the panel holds the fight paused.
    co_await engine::WaitRealSeconds(kNoticeSeconds);
    if (engine::Entity* notice = videoNotice.get()) notice->SetActive(false);
}

// The icons are the ones the roll posts for the same perk, so the pause screen shows what was taken.
void GiftController::LifeSteal() {
    idPerks = -1;
    Offer([] {
        if (Player* p = Body()) p->isLifeSteal = true;
    });
}

void GiftController::MaxHpUp() {
    Offer([] {
        if (Player* p = Body()) PerkEffects::MaxHpUp(*p);
    });
}

void GiftController::HealPerk() {
    Offer([] {
        engine::Debug::Log("reward recieved");
        if (Player* p = Body()) PerkEffects::Heal(*p);
        EventDispatcher::Instance().PostEvent(EventID::HealPerkFx);
    });
}

void GiftController::DodgeMaster() {
    idPerks = -1;
    Offer([] {
        if (Player* p = Body()) p->dodgeMasterCount += 1;
    });
}

void GiftController::SmallAttackUp() {
    Offer([] {
        if (Player* p = Body()) PerkEffects::SmallAttackUp(*p, RunContext::Find(p->scene()));
    });
}

void GiftController::BigCritUp() {
    idPerks = 17;
    Offer([] {
        if (Player* p = Body()) PerkEffects::BigCritUp(*p);
        PostIcon(17);
    });
}

void GiftController::BandAid() {
    Offer([] {
        if (Player* p = Body()) PerkEffects::BandAid(*p);
    });
}

void GiftController::HeavyArmor() {
    Offer([] {
        if (Player* p = Body()) PerkEffects::HeavyArmor(*p);
    });
}

void GiftController::CombatMedic() {
    Offer([] {
        if (Player* p = Body()) p->combatMedicCounter += 1;
        EventDispatcher::Instance().PostEvent(EventID::HealFx);
    });
}

void GiftController::CloseGiftPanel() {
    auto& bus = EventDispatcher::Instance();
    GameManager* hub = GameManager::Instance;
    // A dead character stays dead: the defeat screen has the run.
    if (!hub || hub->gameState != GameState::Lose) {
        bus.PostEvent(EventID::Moveable);
        if (hub) hub->gameState = GameState::Win;
    }
    engine::Time::timeScale = 1;
    entity()->SetActive(false);
    if (AudioManager* a = audioManager ? audioManager : AudioManager::Instance) a->SoundPlayOneShot(4);
    bus.PostEvent(EventID::FinishAngel);
}
