/*
 * Sizes and shifts the fill by the bar's displayed fraction in each late update, while visibility
 * follows its actual value.
 */
#include "enemies/templates/WorldHealthBar.h"

#include "platform/Entity.h"
#include "platform/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ProgressBar.h"

void WorldHealthBar::Awake() {
    if (!bar) bar = entity()->GetComponent<engine::ProgressBar>();
}

void WorldHealthBar::LateUpdate() {
    const float f = bar ? engine::Mathf::Clamp01(bar->displayedFraction()) : 1;
    const bool shown = alwaysShown || (bar && bar->value() < bar->maxValue);
    if (back) back->SetEnabled(shown);
    if (fill) {
        fill->SetEnabled(shown && f > 0);
        engine::Transform& t = fill->entity()->transform();
        t.SetLocalScale({f, 1, 1});
        // Scaling works about the centre, so the fill moves left by half the lost width: width 2
        // at 0.5 shifts by -0.5, and the left end stays at -1.
        t.SetLocalPosition({-width * (1 - f) / 2, 0, 0});
    }
}
