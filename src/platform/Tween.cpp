/*
 * Runs timed value changes for a scene. To reads the start value, Add stores the tween, and Step
 * then advances those on the matching clock: Physics in the fixed step, Scaled and Real in the
 * late update. Finished tweens are first marked and later erased by Compact, which waits while
 * stepping_ is set, because a completion may kill or start tweens in the middle of the loop. The
 * raw pointer handed to the caller dies with that erase; the id can still be looked up.
 */
#include "platform/Tween.h"

#include <algorithm>

#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace engine {

// Shared by the managers, so a tween keeps a unique id when its entity changes scene; starting at
// 1 leaves 0 for the empty handle.
uint64_t TweenManager::nextId_ = 1;

// An expired lifetime token, or a target that is gone or about to be destroyed, ends the tween
// without its completion. With neither set, the tween counts as alive.
bool Tween::TargetAlive() const {
    if (hasTarget_) {
        Entity* e = target_.get();
        if (!e || e->destroyPending()) return false;
    }
    if (hasToken_ && token_.expired()) return false;
    return true;
}

void Tween::Kill(bool complete) {
    if (finished_) return;
    if (complete && TargetAlive()) {
        ApplyEnd();
        // Set before the callback, so a Kill from inside it returns at once and the completion
        // cannot run twice.
        finished_ = true;
        if (onComplete_) {
            auto f = std::move(onComplete_);
            f();
        }
    }
    finished_ = true;
}

void Tween::Advance(float dt) {
    if (finished_) return;
    if (!TargetAlive()) {
        finished_ = true;
        return;
    }
    if (!reachedEnd_) {
        if (delay_ > 0) {
            delay_ -= dt;
            if (delay_ > 0) return;
            // The part of the frame past the delay counts as play time: delay 0.1 with dt 0.25
            // leaves -0.15, so 0.15 is played.
            dt = -delay_;
            delay_ = 0;
        }
        elapsed_ += dt;
        if (elapsed_ >= duration_) {
            // The time is clamped and the end value set directly, so neither rounding nor the
            // easing curve can leave the property beside its target.
            elapsed_ = duration_;
            reachedEnd_ = true;
            ApplyEnd();
        } else {
            Apply(EvaluateEase(ease_, elapsed_ / duration_));
        }
    }
    if (reachedEnd_) {
        finished_ = true;
        if (onComplete_) {
            auto f = std::move(onComplete_);
            // Logging a std::exception here lets Step go on with the other tweens and clear
            // stepping_.
            try {
                f();
            } catch (const std::exception& e) {
                Debug::LogErrorf("Exception in tween completion: {}", e.what());
            }
        }
    }
}

Tween* TweenManager::Add(std::unique_ptr<Tween> t, float duration) {
    t->id_ = nextId_++;
    t->duration_ = std::max(0.0f, duration);
    t->manager_ = this;
    Tween* raw = t.get();
    if (t->duration_ <= 0) {
        // Visible in the same frame; the completion runs at the next tween pass.
        raw->reachedEnd_ = true;
        raw->ApplyEnd();
    }
    tweens_.push_back(std::move(t));
    return raw;
}

void TweenManager::Step(TweenClock clock, float dt) {
    stepping_ = true;
    const size_t n = tweens_.size();  // tweens started by completions wait for the next pass
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index each time, since a completion that starts a tween can make the vector
        // reallocate.
        Tween* t = tweens_[i].get();
        if (t->finished_ || t->clock_ != clock) continue;
        if (t->reachedEnd_ && t->delay_ > 0) t->delay_ = 0;
        t->Advance(dt);
    }
    stepping_ = false;
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->finished_; });
}

void TweenManager::OnFixedStep(float dt) { Step(TweenClock::Physics, dt); }

void TweenManager::OnLateUpdate() {
    Step(TweenClock::Scaled, Time::deltaTime);
    Step(TweenClock::Real, Time::unscaledDeltaTime);
}

void TweenManager::OnEntityDestroyed(Entity* e) {
    for (auto& t : tweens_)
        if (t->hasTarget_ && t->target_.get() == e) t->finished_ = true;
    if (!stepping_) Compact();
}

// Hands unfinished tweens to the new scene's manager with their ids and progress; the emptied
// slots are erased afterwards.
void TweenManager::OnEntityMoved(Entity* e, Scene& to) {
    if (&to == &scene_) return;
    TweenManager& other = Of(to);
    for (auto& t : tweens_) {
        if (t && !t->finished_ && t->hasTarget_ && t->target_.get() == e) {
            t->manager_ = &other;
            other.tweens_.push_back(std::move(t));
        }
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t; });
}

void TweenManager::Kill(uint64_t id, bool complete) {
    for (auto& t : tweens_)
        if (t->id_ == id) t->Kill(complete);
    if (!stepping_) Compact();
}

int TweenManager::KillTarget(const Entity* e, bool complete) {
    int n = 0;
    // The size is read on each turn, because a completion run by Kill may append tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (!t->finished_ && t->hasTarget_ && t->target_.get() == e) {
            t->Kill(complete);
            ++n;
        }
    }
    if (!stepping_) Compact();
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->finished_ = true;
    if (!stepping_) Compact();
}

bool TweenManager::IsActive(uint64_t id) const {
    for (auto& t : tweens_)
        if (t->id_ == id && !t->finished_) return true;
    return false;
}

size_t TweenManager::count() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (!t->finished_) ++n;
    return n;
}

namespace {
TweenManager& ManagerFor(Transform& t) { return TweenManager::Of(*t.entity()->scene()); }

// From 350 to 10 degrees the difference is +20 and the target becomes 370, so the interpolation
// does not run back through 340 degrees.
Vector3 ShortWay(Vector3 from, Vector3 to) {
    return {from.x + Mathf::DeltaAngle(from.x, to.x), from.y + Mathf::DeltaAngle(from.y, to.y),
            from.z + Mathf::DeltaAngle(from.z, to.z)};
}
}  // namespace

// The setter converts through the current parent at each step, so the value lands on the world
// path even if the parent has moved.
Tween* TweenPosition(Transform& t, Vector3 to, float duration) {
    Transform* tp = &t;
    return ManagerFor(t)
        .To<Vector3>([tp] { return tp->position(); }, [tp](const Vector3& v) { tp->SetPosition(v); }, to, duration)
        ->SetTarget(t.entity());
}

Tween* TweenLocalPosition(Transform& t, Vector3 to, float duration) {
    Transform* tp = &t;
    return ManagerFor(t)
        .To<Vector3>([tp] { return tp->localPosition(); }, [tp](const Vector3& v) { tp->SetLocalPosition(v); }, to,
                     duration)
        ->SetTarget(t.entity());
}

Tween* TweenRotation(Transform& t, Vector3 toEuler, float duration) {
    Transform* tp = &t;
    // The getter returns this same reading, so the start and the short-way target belong together.
    Vector3 from = t.eulerAngles();
    Vector3 target = ShortWay(from, toEuler);
    return ManagerFor(t)
        .To<Vector3>([from] { return from; }, [tp](const Vector3& v) { tp->SetEulerAngles(v); }, target, duration)
        ->SetTarget(t.entity());
}

Tween* TweenLocalRotation(Transform& t, Vector3 toEuler, float duration) {
    Transform* tp = &t;
    Vector3 from = t.localEulerAngles();
    Vector3 target = ShortWay(from, toEuler);
    return ManagerFor(t)
        .To<Vector3>([from] { return from; }, [tp](const Vector3& v) { tp->SetLocalEulerAngles(v); }, target,
                     duration)
        ->SetTarget(t.entity());
}

Tween* TweenScale(Transform& t, Vector3 to, float duration) {
    Transform* tp = &t;
    return ManagerFor(t)
        .To<Vector3>([tp] { return tp->localScale(); }, [tp](const Vector3& v) { tp->SetLocalScale(v); }, to, duration)
        ->SetTarget(t.entity());
}

Tween* TweenScale(Transform& t, float to, float duration) { return TweenScale(t, Vector3{to, to, to}, duration); }

Tween* TweenScaleX(Transform& t, float to, float duration) {
    Transform* tp = &t;
    return ManagerFor(t)
        .To<float>([tp] { return tp->localScale().x; },
                   [tp](const float& v) {
                       // Reads the scale afresh and changes x alone, so a TweenScaleY can run at
                       // the same time.
                       Vector3 s = tp->localScale();
                       s.x = v;
                       tp->SetLocalScale(s);
                   },
                   to, duration)
        ->SetTarget(t.entity());
}

Tween* TweenScaleY(Transform& t, float to, float duration) {
    Transform* tp = &t;
    return ManagerFor(t)
        .To<float>([tp] { return tp->localScale().y; },
                   [tp](const float& v) {
                       Vector3 s = tp->localScale();
                       s.y = v;
                       tp->SetLocalScale(s);
                   },
                   to, duration)
        ->SetTarget(t.entity());
}

// No target is set, so unless the caller adds one or a lifetime token, nothing ties the tween to
// the object behind get and set.
Tween* TweenFloat(std::function<float()> get, std::function<void(const float&)> set, float to, float duration,
                  Scene* scene) {
    Scene& s = scene ? *scene : ActiveScene();
    return TweenManager::Of(s).To<float>(std::move(get), std::move(set), to, duration);
}

}  // namespace engine
