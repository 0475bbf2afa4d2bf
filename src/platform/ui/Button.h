#pragma once
// A button: click actions run when a press and a release land on it while it is interactable.
// Its hit area is its graphics' (give the graphic hitPadding to make the touch target larger than
// what is drawn).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
