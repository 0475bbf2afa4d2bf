#pragma once
// A button that grows a little while a pointer is over it, so a mouse or a finger sliding over the menu
// shows what would be pressed. The scale runs on the real clock: it works while the game is paused.
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class RectTransform;
}

class ButtonAnimBigSmall : public engine::Component,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
public:
    static constexpr float kPointedScale = 1.1f;
    static constexpr float kScaleTime = 0.02f;

    engine::ComponentRef<engine::RectTransform> rectBtn;  // its own element, fetched at the first frame

    void Start() override;
    void OnEnable() override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    void ScaleTo(float s);
};
