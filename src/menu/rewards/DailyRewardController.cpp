/*
 * Moves the reward panel's parts between their on-screen and off-screen places with half-second
 * tweens. Enabling the panel runs the entrance; the CloseDaily event, which DailyReward posts when
 * closing, runs the exit. Start must have run before that event can be heard.
 */
#include "menu/rewards/DailyRewardController.h"

#include "core/EventDispatcher.h"
#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTweens.h"

using engine::NextFrame;
using engine::WaitSeconds;

namespace {

// An unset reference is skipped, so a panel lacking a part still animates the rest.
void Slide(const engine::ComponentRef<engine::RectTransform>& r, engine::Vector2 to, engine::Ease e) {
    if (engine::RectTransform* rt = r.get()) engine::TweenAnchorPos(*rt, to, 0.5f)->SetEase(e);
}

void Fade(const engine::ComponentRef<engine::UiImage>& i, float a) {
    if (engine::UiImage* img = i.get()) engine::TweenFade(*img, a, 0.5f);
}

}  // namespace

void DailyRewardController::Start() {
    rect = entity()->GetComponent<engine::RectTransform>();
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::CloseDaily, Observer::Callback(this, &DailyRewardController::CloseDaily));
}

void DailyRewardController::OnEnable() {
    StartRoutine(Entrance());
}

engine::Routine DailyRewardController::Entrance() {
    Slide(circle, {-855, -539}, engine::Ease::Linear);
    Fade(BGImg, 1);
    co_await WaitSeconds(0.1f);
    Slide(boardRect, {-42, 20}, engine::Ease::Linear);
    // With the default OutBack, the button overshoots its place slightly and settles back.
    Slide(backBtn, {17, -8}, ease);
}

void DailyRewardController::CloseDaily() {
    // The event can also arrive while the panel is hidden, when there is nothing to animate.
    if (entity()->activeInHierarchy()) StartRoutine(CloseAnim());
}

engine::Routine DailyRewardController::CloseAnim() {
    Slide(circle, {1800, -539}, engine::Ease::Linear);
    co_await WaitSeconds(0.1f);
    Slide(boardRect, {2500, 20}, engine::Ease::Linear);
    Slide(backBtn, {-800, -8}, ease2);
    co_await WaitSeconds(0.1f);
    Fade(BGImg, 0);
}

void DailyRewardController::OnDisable() {
    // Covers a panel switched off before its exit finished: the board still heads off-screen and
    // the backdrop fades out.
    Slide(boardRect, {2500, 20}, engine::Ease::Linear);
    Fade(BGImg, 0);
}
