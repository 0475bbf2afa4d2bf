#pragma once
// Tweens: a property moved from its value at the start to a target over a duration.
// One manager per scene; a tween dies with its target entity. Zero duration applies at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ease.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace engine {

enum class TweenClock { Scaled, Real, Physics };

class TweenManager;

class Tween {
public:
    virtual ~Tween() = default;
    Tween* SetEase(Ease e) { ease_ = e; return this; }
    Tween* SetClock(TweenClock c) { clock_ = c; return this; }
    // true: real time (runs while the game is paused).
    Tween* SetUpdate(bool unscaled) { clock_ = unscaled ? TweenClock::Real : TweenClock::Scaled; return this; }
    Tween* SetDelay(float d) { delay_ = d; return this; }
    Tween* OnComplete(std::function<void()> f) { onComplete_ = std::move(f); return this; }
    Tween* SetTarget(const Entity* e) { target_ = EntityRef(e); hasTarget_ = e != nullptr; return this; }
    Tween* SetLifetime(std::weak_ptr<void> token) { token_ = std::move(token); hasToken_ = true; return this; }
    // Ends the tween; with complete it jumps to the target and runs the completion action.
    void Kill(bool complete = false);

    uint64_t id() const { return id_; }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    bool finished() const { return finished_; }
    Ease ease() const { return ease_; }
    TweenClock clock() const { return clock_; }
    Entity* target() const { return target_.get(); }

protected:
    virtual void Apply(float easedT) = 0;  // 0..1 (may overshoot), 1 exactly at the end
    virtual void ApplyEnd() = 0;           // exactly the target value

private:
    friend class TweenManager;
    bool TargetAlive() const;
    void Advance(float dt);

    uint64_t id_ = 0;
    float duration_ = 0, elapsed_ = 0, delay_ = 0;
    Ease ease_ = Ease::Default;
    TweenClock clock_ = TweenClock::Scaled;
    std::function<void()> onComplete_;
    EntityRef target_;
    bool hasTarget_ = false;
    std::weak_ptr<void> token_;
    bool hasToken_ = false;
    bool reachedEnd_ = false;
    bool finished_ = false;
    TweenManager* manager_ = nullptr;
};

namespace detail {
template <typename T>
inline T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline Color TweenLerp<Color>(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
template <>
inline Quaternion TweenLerp<Quaternion>(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}
}  // namespace detail

template <typename T>
class TweenOf final : public Tween {
public:
    TweenOf(std::function<void(const T&)> set, T from, T to) : set_(std::move(set)), from_(from), to_(to) {}

protected:
    void Apply(float t) override { set_(detail::TweenLerp(from_, to_, t)); }
    void ApplyEnd() override { set_(to_); }

private:
    std::function<void(const T&)> set_;
    T from_, to_;
};

struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class TweenManager final : public SceneService {
public:
    explicit TweenManager(Scene& scene) : scene_(scene) {}
    int order() const override { return 50; }
    void OnFixedStep(float dt) override;
    void OnLateUpdate() override;
    void OnEntityDestroyed(Entity* e) override;
    void OnEntityMoved(Entity* e, Scene& to) override;

    template <typename T>
    Tween* To(std::function<T()> get, std::function<void(const T&)> set, T target, float duration) {
        auto t = std::make_unique<TweenOf<T>>(std::move(set), get(), target);
        return Add(std::move(t), duration);
    }

    void Kill(uint64_t id, bool complete = false);
    // Every tween whose target is the entity.
    int KillTarget(const Entity* e, bool complete = false);
    void KillAll();
    bool IsActive(uint64_t id) const;
    size_t count() const;

    static TweenManager& Of(Scene& s) { return s.Service<TweenManager>(); }

private:
    Tween* Add(std::unique_ptr<Tween> t, float duration);
    void Step(TweenClock clock, float dt);
    void Compact();
    friend class Tween;

    Scene& scene_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    bool stepping_ = false;
    static uint64_t nextId_;
};

// Helpers on the common properties. The tween's target is the entity, so it dies with it.
Tween* TweenPosition(Transform& t, Vector3 to, float duration);
Tween* TweenLocalPosition(Transform& t, Vector3 to, float duration);
// Euler angles in degrees; the z turn takes the short way round.
Tween* TweenRotation(Transform& t, Vector3 toEuler, float duration);
Tween* TweenLocalRotation(Transform& t, Vector3 toEuler, float duration);
Tween* TweenScale(Transform& t, float to, float duration);
Tween* TweenScale(Transform& t, Vector3 to, float duration);
Tween* TweenScaleX(Transform& t, float to, float duration);
Tween* TweenScaleY(Transform& t, float to, float duration);
// A float on any object, in the given scene (the active scene when none).
Tween* TweenFloat(std::function<float()> get, std::function<void(const float&)> set, float to, float duration,
                  Scene* scene = nullptr);

}  // namespace engine
