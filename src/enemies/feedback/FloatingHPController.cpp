/*
 * Runs one damage number from activation to deactivation. OnEnable picks its height and side
 * against the other numbers on screen, starts the drift, resets the colour and listens on the
 * event bus for a short window. The events deliver the string, and for the enemies' kind also
 * start the fade; Update then advances drift and fade separately. All instances share the Showing
 * list, which OnEnable joins and OnDisable leaves.
 */
#include "enemies/feedback/FloatingHPController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/EventDispatcher.h"
#include "platform/Entity.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/render/TextMesh.h"

using Observer::Callback;
using Observer::EventDispatcher;

namespace {
// The texts on screen now, to stack a new number over the ones of its kind at the same spot.
std::vector<FloatingHPController*>& Showing() {
    // Holds plain pointers, so an instance has to leave through OnDisable before it goes away.
    static std::vector<FloatingHPController*> all;
    return all;
}
}  // namespace

FloatingHPController::FloatingHPController()
    : onFloatingHP_(this, &FloatingHPController::SetFloatingHP),
      onFloatingHPEnemy_(this, &FloatingHPController::SetFloatingHPE) {}

void FloatingHPController::Awake() {
    if (!text) text = entity()->GetComponentInChildren<engine::TextMesh>(true);
    // The rest pose is taken only from a child. A text on this same entity is never moved by
    // ApplyDrift, since that would shift the position the stacking compares.
    if (text && text->entity() != entity()) {
        restPosition_ = text->entity()->transform().localPosition();
        restScale_ = text->entity()->transform().localScale();
    }
}

void FloatingHPController::OnEnable() {
    LR = engine::Random::Range(0, 2);
    critScale_ = 1;
    lift_ = 0;
    // Has to come before Play: it sets lift_ and may flip LR, and both decide the first pose.
    StackOverNeighbours();
    Play(LR == 1 ? kDriftRight : kDriftLeft);
    fading_ = false;
    if (text) {
        if (isEnemy) {
            // Replacing the whole colour also undoes the zero alpha and the critical tint left
            // from the previous use.
            text->color = engine::Color::white();
            text->outlineColor = engine::Color::black();
        } else {
            text->color = engine::Color::red();
        }
    }
    // A text taken again while still registered from before must not listen twice.
    StopListening();
    auto& bus = EventDispatcher::Instance();
    bus.RegisterListener(isEnemy ? EventID::FloatingHPEnemy : EventID::FloatingHP,
                         isEnemy ? onFloatingHPEnemy_ : onFloatingHP_);
    listening_ = true;
    StartRoutine(ListenWindow());
}

void FloatingHPController::OnDisable() {
    StopListening();
    auto& all = Showing();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void FloatingHPController::StackOverNeighbours() {
    const engine::Vector3 at = transform()->position();
    float top = -1;  // the highest number still drawn here, as its height above its rest position
    const FloatingHPController* newest = nullptr;
    std::vector<FloatingHPController*> here;
    for (FloatingHPController* o : Showing()) {
        if (o == this || o->isEnemy != isEnemy || !o->text || o->text->color.a < 0.05f) continue;
        const engine::Vector3 p = o->transform()->position();
        if (std::fabs(p.x - at.x) > kStackReach || std::fabs(p.y - at.y) > kStackReach) continue;
        const float t = std::min(o->animationTime_ / kDriftSeconds, 1.0f);
        // The neighbour's current height on the same curve as ApplyDrift, converted to this text's
        // origin. One at the same spot, halfway through with no lift, stands at 0.875, so the new
        // number gets a lift of 0.875 + 0.7 = 1.575.
        const float drawn = o->lift_ + kDriftRise * (1 - (1 - t) * (1 - t) * (1 - t)) + (p.y - at.y);
        if (drawn > top) top = drawn;
        here.push_back(o);
        // The smallest animation time marks the number that started last; its side is the one to
        // alternate with.
        if (!newest || o->animationTime_ < newest->animationTime_) newest = o;
    }
    if (newest) {
        lift_ = top + kStackStep;
        LR = 1 - newest->LR;  // and drifts the other way
        // The column is full: it clears and the new number starts it again, rather than print over one.
        if (lift_ > kMaxLift) {
            lift_ = 0;
            // Stopping the fade matters as much as the zero alpha: a running fade would write its
            // own alpha again in the next Update and bring the old number back.
            for (FloatingHPController* o : here) {
                o->fading_ = false;
                o->text->color.a = 0;
            }
        }
    }
    auto& all = Showing();
    // Enabling again while still listed must not add a second entry.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

engine::Routine FloatingHPController::ListenWindow() {
    co_await engine::WaitSeconds(kListenSeconds);
    StopListening();
}

void FloatingHPController::StopListening() {
    // Reached from OnEnable, the listen window and OnDisable; the flag makes every call after the
    // first do nothing.
    if (!listening_) return;
    listening_ = false;
    if (!EventDispatcher::HasInstance()) return;
    auto& bus = EventDispatcher::Instance();
    // Picks event and callback by isEnemy just as OnEnable did, so isEnemy must not change while
    // listening.
    bus.RemoveListener(isEnemy ? EventID::FloatingHPEnemy : EventID::FloatingHP,
                       isEnemy ? onFloatingHPEnemy_ : onFloatingHP_);
}

// Call it after activation, because OnEnable resets both scale and colour. The pose is reapplied
// at once so the new size doesn't wait for the next Update.
void FloatingHPController::SetCrit(bool crit) {
    if (!isEnemy || !text) return;
    critScale_ = crit ? kCritScale : 1.0f;
    text->color = crit ? engine::Color(1.0f, 0.78f, 0.15f, 1) : engine::Color::white();
    ApplyDrift();
}

void FloatingHPController::SetFloatingHP(std::string t) {
    if (text) text->SetText(std::move(t));
}

void FloatingHPController::SetFloatingHPE(std::string t) {
    if (!text) return;
    text->SetText(std::move(t));
    // Each new number fades from where the text stands now.
    fading_ = true;
    fadeTime_ = 0;
    // A second number arriving halfway through a fade from 1 starts at 0.5 and takes the full
    // kFadeSeconds again.
    fadeFrom_ = text->color.a;
}

void FloatingHPController::Play(const char* state) {
    animation_ = state;
    animationTime_ = 0;
    ApplyDrift();
}

void FloatingHPController::ApplyDrift() {
    if (!text || text->entity() == entity()) return;
    const float t = std::min(animationTime_ / kDriftSeconds, 1.0f);
    const float side = animation_ == kDriftRight ? kDriftSide : -kDriftSide;
    // Rises fast and slows down (out-cubic), pops to full size in the first sixth.
    const float u = 1 - (1 - t) * (1 - t) * (1 - t);
    // At t = 0.1 the scale is 0.6 + 0.4 * 0.6 = 0.84; full size comes at t = 1/6, which is 0.1 s
    // into the drift.
    const float pop = kPopScale + (1 - kPopScale) * std::min(t * 6, 1.0f);
    engine::Transform& tr = text->entity()->transform();
    tr.SetLocalPosition(restPosition_ + engine::Vector3{side * u, kDriftRise * u + lift_, 0});
    tr.SetLocalScale(restScale_ * (pop * critScale_));
}

void FloatingHPController::Update() {
    const float dt = engine::Time::deltaTime;
    if (animationTime_ < kDriftSeconds) {
        // The last step may overshoot kDriftSeconds; ApplyDrift caps t at 1, so the text still
        // ends exactly at the full offset.
        animationTime_ += dt;
        ApplyDrift();
    }
    if (fading_ && text) {
        fadeTime_ += dt;
        const float k = std::min(fadeTime_ / kFadeSeconds, 1.0f);
        text->color.a = fadeFrom_ * (1 - k);
        if (k >= 1) fading_ = false;
    }
}
