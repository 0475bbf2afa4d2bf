#pragma once
// The entrance of the item detail view: the backdrop darkens, the frame appears and the four lines
// slide in one after another, fading up; leaving, they slide back out and vanish.
#include <array>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine {
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

class ItemDetailEntrance : public engine::Component {
public:
    static constexpr std::array<engine::Vector2, 4> kShown{{{248, 148}, {295, 72}, {295, 7}, {295, -56}}};
    static constexpr std::array<engine::Vector2, 4> kHidden{{{950, 148}, {950, 72}, {950, 7}, {950, -56}}};
    static constexpr float kBackdropAlpha = 0.8f;

    engine::ComponentRef<engine::UiImage> BG;
    engine::EntityRef Holder;
    engine::ComponentRef<engine::RectTransform> text1Rect, text2Rect, text3Rect, text4Rect;
    engine::ComponentRef<engine::UiText> text1, text2, text3, text4;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Enter();
};
