#pragma once
// Fades and gates a whole subtree of screen elements: its alpha multiplies every graphic below it,
// interactable=false makes the widgets below ignore input, blocksRaycasts=false lets pointers through.
#include "platform/Component.h"
#include "platform/input/Input.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one are not applied.
    bool ignoreParentGroups = false;
    // On-screen controls: invisible and not hit while a game controller is in use.
    bool hideWhileController = false;

    float effectiveAlpha() const { return hiddenByController() ? 0.0f : alpha; }
    bool effectiveBlocksRaycasts() const { return blocksRaycasts && !hiddenByController(); }
    bool hiddenByController() const { return hideWhileController && Input::usingController(); }
};

}  // namespace engine
