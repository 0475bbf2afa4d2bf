#pragma once
// Base of the widgets a pointer operates (buttons, sliders, scrollbars): interactable flag, the
// normal / highlighted / pressed / disabled states and their look (a colour tint on the target graphic
// or a scale punch of the element).
#include <cstdint>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, Scale };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normal{1, 1, 1, 1};
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;  // real time, so a paused game still shows presses
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Scale transition: the element's scale relative to its resting scale.
    float highlightedScale = 1.0f;
    float pressedScale = 0.9f;
    float scaleDuration = 0.08f;
    // The graphic the tint goes to; the first graphic of the element when unset.
    ComponentRef<Graphic> targetGraphic;
    // The scale the Scale transition works from (the element's scale when it was made).
    void SetRestScale(Vector3 s) { restScale_ = s; }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable and not inside a non-interactable canvas group.
    bool IsInteractable() const;
    State state() const { return state_; }
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    // Re-derives the state and shows it (instantly or with the transition).
    void RefreshState(bool instant);
    Graphic* graphic() const;

private:
    void ShowState(State s, bool instant);
    void KillTransition();
    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    State state_ = State::Normal;
    bool shown_ = false;
    Vector3 restScale_{1, 1, 1};
    uint64_t tweenId_ = 0;
};

}  // namespace engine
