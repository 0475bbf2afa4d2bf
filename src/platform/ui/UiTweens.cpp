/*
 * Builds tweens that move, resize, fade, recolour or fill a UI component. Each helper takes the
 * TweenManager of the component's scene, gives it a getter, a setter and an end value, and passes
 * the new tween through Own. The lambdas hold a raw pointer to the component, so the lifetime set
 * in Own is what ends the tween before that pointer goes stale.
 */
#include "platform/ui/UiTweens.h"

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace engine {
namespace {
// Dies with the entity and with the component itself.
Tween* Own(Tween* t, Component& c) {
    return t->SetTarget(c.entity())->SetLifetime(c.LifeToken());
}
TweenManager& ManagerOf(Component& c) {
    // Checked before a tween exists, since without a scene there is no manager to ask and without
    // an entity Own has no target.
    if (!c.entity() || !c.scene()) throw std::logic_error("UI tween on a component that is not on an entity");
    return TweenManager::Of(*c.scene());
}
}  // namespace

Tween* TweenAnchorPos(RectTransform& rt, Vector2 to, float duration) {
    RectTransform* p = &rt;
    return Own(ManagerOf(rt).To<Vector2>([p] { return p->anchoredPosition(); },
                                         [p](const Vector2& v) { p->SetAnchoredPosition(v); }, to, duration),
               rt);
}

Tween* TweenAnchorPosX(RectTransform& rt, float to, float duration) {
    RectTransform* p = &rt;
    return Own(ManagerOf(rt).To<float>([p] { return p->anchoredPosition().x; },
                                       [p](const float& v) {
                                           // Reads y afresh at each step, so a Y tween can run
                                           // alongside: if y has reached 40, an x step to 12
                                           // writes {12, 40}.
                                           p->SetAnchoredPosition({v, p->anchoredPosition().y});
                                       },
                                       to, duration),
               rt);
}

Tween* TweenAnchorPosY(RectTransform& rt, float to, float duration) {
    RectTransform* p = &rt;
    return Own(ManagerOf(rt).To<float>([p] { return p->anchoredPosition().y; },
                                       [p](const float& v) {
                                           // Keeps whatever x is current, for the same reason.
                                           p->SetAnchoredPosition({p->anchoredPosition().x, v});
                                       },
                                       to, duration),
               rt);
}

Tween* TweenSize(RectTransform& rt, Vector2 to, float duration) {
    RectTransform* p = &rt;
    return Own(ManagerOf(rt).To<Vector2>([p] { return p->sizeDelta(); },
                                         [p](const Vector2& v) { p->SetSizeDelta(v); }, to, duration),
               rt);
}

Tween* TweenFade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return Own(ManagerOf(g).To<float>([p] { return p->alpha(); }, [p](const float& v) { p->SetAlpha(v); },
                                      alpha, duration),
               g);
}

// Writes the group's own alpha field and leaves the alpha of the graphics alone.
Tween* TweenFade(CanvasGroup& g, float alpha, float duration) {
    CanvasGroup* p = &g;
    return Own(ManagerOf(g).To<float>([p] { return p->alpha; }, [p](const float& v) { p->alpha = v; }, alpha,
                                      duration),
               g);
}

// The end value includes alpha, so pass the present alpha in to when only the hue should change.
Tween* TweenColor(Graphic& g, Color to, float duration) {
    Graphic* p = &g;
    return Own(ManagerOf(g).To<Color>([p] { return p->color(); }, [p](const Color& v) { p->SetColor(v); }, to,
                                      duration),
               g);
}

// The end value is not range-checked here.
Tween* TweenFillAmount(UiImage& img, float to, float duration) {
    UiImage* p = &img;
    return Own(ManagerOf(img).To<float>([p] { return p->fillAmount(); },
                                        [p](const float& v) { p->SetFillAmount(v); }, to, duration),
               img);
}

}  // namespace engine
