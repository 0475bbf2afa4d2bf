#include "menu/ButtonAnimBigSmall.h"

#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"

void ButtonAnimBigSmall::Start() {
    rectBtn = entity()->GetComponent<engine::RectTransform>();
}

void ButtonAnimBigSmall::OnEnable() {
    ScaleTo(1);
}

void ButtonAnimBigSmall::OnPointerEnter(engine::PointerEventData&) {
    ScaleTo(kPointedScale);
}

void ButtonAnimBigSmall::OnPointerExit(engine::PointerEventData&) {
    ScaleTo(1);
}

void ButtonAnimBigSmall::ScaleTo(float s) {
    // Before the first frame the element is not fetched yet; its own transform is the same one.
    engine::Transform& t = rectBtn.get() ? *rectBtn->transform() : *transform();
    engine::TweenScale(t, engine::Vector3{s, s, s}, kScaleTime)->SetUpdate(true);
}
