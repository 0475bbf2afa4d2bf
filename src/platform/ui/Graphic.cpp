/*
 * Looks up the graphic's rectangle on its entity at each call and hit-tests against it, so without
 * one nothing hits.
 */
#include "platform/ui/Graphic.h"

#include "platform/Entity.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return entity() ? entity()->GetComponent<RectTransform>() : nullptr;
}

bool Graphic::HitTest(Vector2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen, hitPadding.data());
}

}  // namespace engine
