/*
 * Takes the angel of a gift map from arrival to farewell. Shortly after the start it sets the game
 * state to Win and posts the gate event; the player's touch then activates the gift panel. Closing
 * that panel posts FinishAngel, which brings control back here for the farewell and the
 * switch-off. The disabled collider and the leaving_ flag keep the touch and the farewell from
 * repeating.
 */
#include "perks/AngelBuff.h"

#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "perks/GiftController.h"
#include "perks/GiftPanel.h"
#include "platform/Debug.h"
#include "platform/Transform.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "player/Player.h"
#include "services/AudioManager.h"

void AngelBuff::Awake() {
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::FinishAngel, Observer::Callback(this, &AngelBuff::FinishAnimAngel));
}

// A skeleton, panel or holder assigned beforehand is kept, while the collider is looked up afresh.
// The panel must be settled first, because the holder is taken from its GiftController.
void AngelBuff::Start() {
    collider = entity()->GetComponent<engine::Collider2D>();
    if (!skeletonAnimation) skeletonAnimation = entity()->GetComponent<engine::SkeletonAnimation>();
    if (!giftPanel) {
        if (engine::Entity* panel = SceneGiftPanel(videoPanel))
            giftPanel = panel->ref();
        else
            engine::Debug::LogWarning("Angel: no gift panel in the scene; touching the angel opens nothing");
    }
    if (!holderGift)
        if (engine::Entity* panel = giftPanel.get())
            if (auto* gift = panel->GetComponent<GiftController>()) holderGift = gift->GHolder;
    StartRoutine(StartRoutineAngel());
}

engine::Routine AngelBuff::StartRoutineAngel() {
    co_await engine::WaitSeconds(0.1f);
    if (Player::Instance) Player::Instance->StopShoot();
    if (GameManager::Instance) GameManager::Instance->gameState = GameState::Win;
    // No enemies will clear this map, so the way out opens with the angel.
    Observer::EventDispatcher::Instance().PostEvent(EventID::GateOpen);
    // Shrinks the gift holder to nothing in x and y, so the scale tween in
    // GiftController::OnEnable has something to grow from.
    if (engine::Entity* holder = holderGift.get()) holder->transform().SetLocalScale({0, 0, 1});
}

void AngelBuff::OnTriggerEnter(engine::Collider2D* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    // A contact reported after the collider was switched off is dropped here.
    if (collider && !collider->enabled()) return;
    engine::Debug::Log("Angel");
    if (engine::Entity* panel = giftPanel.get()) panel->SetActive(true);
    // The panel opens once: the angel stops noticing the character.
    if (collider) collider->SetEnabled(false);
}

// Setting the flag before the routine starts means a second FinishAngel during the animation does
// not start another farewell.
void AngelBuff::FinishAnimAngel() {
    if (leaving_ || !entity()->activeInHierarchy()) return;
    leaving_ = true;
    StartRoutine(Farewell());
}

// The animation is played without looping so that the track can complete and end the wait. A
// skeleton lacking it goes straight to the sound and disappears at once.
engine::Routine AngelBuff::Farewell() {
    if (skeletonAnimation && skeletonAnimation->HasAnimation("Destroyed")) {
        engine::TrackEntryPtr entry = skeletonAnimation->SetAnimation(0, "Destroyed", false);
        co_await engine::WaitForTrackComplete(entry);
    }
    if (AudioManager::Instance) AudioManager::Instance->SoundPlayOneShot(5);
    entity()->SetActive(false);
}
