/*
 * Plays the entrance and exit of a four-line detail view from the enable and disable callbacks.
 * Enabling starts a routine that staggers the parts with short waits; disabling starts its tweens
 * together, without a routine. Both walk the same four slots, so entry i of the rect, text and
 * position tables must belong to the same line.
 */
#include "menu/inventory/ItemDetailEntrance.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"

using engine::WaitSeconds;

namespace {
constexpr float kSlide = 0.5f;
}

void ItemDetailEntrance::OnEnable() {
    StartRoutine(Enter());
}

engine::Routine ItemDetailEntrance::Enter() {
    co_await WaitSeconds(0.1f);
    if (engine::UiImage* bg = BG.get()) engine::TweenFade(*bg, kBackdropAlpha, kSlide);
    co_await WaitSeconds(0.1f);
    if (engine::Entity* h = Holder.get()) h->SetActive(true);
    const engine::ComponentRef<engine::RectTransform>* rects[] = {&text1Rect, &text2Rect, &text3Rect, &text4Rect};
    const engine::ComponentRef<engine::UiText>* texts[] = {&text1, &text2, &text3, &text4};
    // Line i starts about 0.2 + 0.1 * i seconds after enabling: the last at 0.5, settling near
    // 1.0.
    for (size_t i = 0; i < 4; ++i) {
        if (engine::RectTransform* r = rects[i]->get()) engine::TweenAnchorPos(*r, kShown[i], kSlide);
        if (engine::UiText* t = texts[i]->get()) engine::TweenFade(*t, 1, kSlide);
        if (i < 3) co_await WaitSeconds(0.1f);
    }
}

void ItemDetailEntrance::OnDisable() {
    if (engine::UiImage* bg = BG.get()) engine::TweenFade(*bg, 0, kSlide);
    const engine::ComponentRef<engine::RectTransform>* rects[] = {&text1Rect, &text2Rect, &text3Rect, &text4Rect};
    const engine::ComponentRef<engine::UiText>* texts[] = {&text1, &text2, &text3, &text4};
    for (size_t i = 0; i < 4; ++i) {
        if (engine::RectTransform* r = rects[i]->get()) engine::TweenAnchorPos(*r, kHidden[i], kSlide);
        // Set at once rather than tweened, so the next entrance fades up from zero.
        if (engine::UiText* t = texts[i]->get()) t->SetAlpha(0);
    }
}
