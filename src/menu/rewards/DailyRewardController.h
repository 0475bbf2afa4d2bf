#pragma once
// Slides the daily reward panel's parts in when it is shown and out when it closes.
#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Entity.h"
#include "platform/Routine.h"

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

class DailyRewardController : public engine::Component {
public:
    engine::ComponentRef<engine::RectTransform> rect;
    engine::Ease ease = engine::Ease::OutBack;
    engine::Ease ease2 = engine::Ease::InBack;
    engine::ComponentRef<engine::UiImage> BGImg;
    engine::ComponentRef<engine::RectTransform> boardRect;
    engine::ComponentRef<engine::RectTransform> backBtn;
    engine::ComponentRef<engine::RectTransform> circle;

    void CloseDaily();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Entrance();
    engine::Routine CloseAnim();
};
