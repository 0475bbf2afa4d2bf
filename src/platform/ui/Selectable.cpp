/*
 * Derives one state from the interactable, pressed and hovered flags and shows it as a tint or a
 * scale. Pointer events and SetInteractable change the flags and call RefreshState, which picks
 * the state and passes it to ShowState. ShowState stops the running tween before applying the new
 * look, so at most one transition is tracked at a time, by tweenId_.
 */
#include "platform/ui/Selectable.h"

#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = entity()->GetComponent<Graphic>();
    restScale_ = transform()->localScale();
}

void Selectable::KillTransition() {
    if (!tweenId_) return;
    // Never makes a tween manager (the scene may be closing).
    if (Scene* sc = scene())
        if (TweenManager* tm = sc->FindService<TweenManager>()) tm->Kill(tweenId_);
    tweenId_ = 0;
}

void Selectable::OnEnable() {
    hovered_ = pressed_ = false;
    RefreshState(true);
}

// Clears the flags and snaps to the normal look, so no half-finished fade or press remains.
// OnEnable derives the state afresh.
void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    ShowState(State::Normal, true);
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return entity() ? entity()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Drops a press in progress, so the widget does not come back pressed when it is made
    // interactable again.
    if (!on) pressed_ = false;
    if (isActiveAndEnabled()) RefreshState(false);
}

// Each enabled group on the way up can veto. A group that ignores its parents still has its own
// flag checked before the walk ends there.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (Entity* e = entity(); e; e = e->parentEntity()) {
        CanvasGroup* g = e->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    RefreshState(false);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != MouseButton::Left || !IsInteractable()) return;
    pressed_ = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != MouseButton::Left) return;
    pressed_ = false;
    RefreshState(false);
}

void Selectable::RefreshState(bool instant) {
    // Order matters: disabled beats pressed, and pressed beats hovered, so a held widget stays
    // pressed when the pointer leaves it.
    State s = !IsInteractable() ? State::Disabled
              : pressed_        ? State::Pressed
              : hovered_        ? State::Highlighted
                                : State::Normal;
    // shown_ lets the first call through even though state_ already starts as Normal.
    if (s == state_ && shown_ && !instant) return;
    ShowState(s, instant);
}

void Selectable::ShowState(State s, bool instant) {
    state_ = s;
    shown_ = true;
    if (!entity() || !scene()) return;
    KillTransition();
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            Graphic* g = graphic();
            if (!g) break;
            Color c = s == State::Disabled      ? colors.disabled
                      : s == State::Pressed     ? colors.pressed
                      : s == State::Highlighted ? colors.highlighted
                                                : colors.normal;
            // The multiplier scales alpha too: at 2, the default disabled alpha of 0.5 becomes 1.
            c = {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
                 c.a * colors.colorMultiplier};
            if (instant || colors.fadeDuration <= 0) {
                g->SetTint(c);
                break;
            }
            Tween* t = TweenManager::Of(*scene()).To<Color>(
                [g] { return g->tint(); }, [g](const Color& v) { g->SetTint(v); }, c, colors.fadeDuration);
            // The lambdas hold the graphic as a raw pointer, so the tween is given that graphic's
            // life token.
            t->SetUpdate(true)->SetTarget(entity())->SetLifetime(g->LifeToken());
            tweenId_ = t->id();
            break;
        }
        case Transition::Scale: {
            Transform* tr = transform();
            float k = s == State::Pressed ? pressedScale : s == State::Highlighted ? highlightedScale : 1.0f;
            // Worked out from the resting scale, not the current one, so repeated presses do not
            // compound: at rest scale 1 a press gives 0.9 each time, even in mid-transition.
            Vector3 target = restScale_ * k;
            if (instant || scaleDuration <= 0) {
                tr->SetLocalScale(target);
                break;
            }
            Tween* t = TweenScale(*tr, target, scaleDuration);
            t->SetUpdate(true);
            tweenId_ = t->id();
            break;
        }
    }
}

}  // namespace engine
