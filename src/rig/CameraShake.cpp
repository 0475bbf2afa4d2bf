#include "rig/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "core/GameStorage.h"
#include "platform/App.h"
#include "platform/Time.h"

float CameraShake::trauma_ = 0;
float CameraShake::time_ = 0;
float CameraShake::stopLeft_ = 0;
float CameraShake::heldScale_ = 1;
bool CameraShake::held_ = false;
bool CameraShake::headlessAllowed = false;

namespace {
bool Headless() {
    const engine::App* app = engine::App::current();
    return app && app->options().headless;
}
constexpr float kStopScale = 0.05f;
}  // namespace

bool CameraShake::Enabled() {
    if (Headless() && !headlessAllowed) return false;
    auto& prefs = GameStorage::Prefs();
    return !prefs.HasKey(kPrefKey) || prefs.GetInt(kPrefKey, 1) != 0;
}

bool CameraShake::HitStopEnabled() { return !Headless() || headlessAllowed; }

void CameraShake::Add(float amount) {
    if (!Enabled()) return;
    trauma_ = std::min(1.0f, trauma_ + std::max(0.0f, amount));
}

void CameraShake::HitStop(float seconds) {
    if (!HitStopEnabled() || held_) return;
    // Only a running fight: the pause and the perk roll own a stopped clock.
    if (engine::Time::timeScale != 1.0f) return;
    heldScale_ = engine::Time::timeScale;
    engine::Time::timeScale = kStopScale;
    stopLeft_ = seconds;
    held_ = true;
}

void CameraShake::UpdateHitStop(float dt) {
    if (!held_) return;
    const float scale = engine::Time::timeScale;
    if (stopLeft_ > 0) {
        if (scale == kStopScale) stopLeft_ -= dt;  // a pause in the middle does not count
        if (stopLeft_ > 0) return;
    }
    // The pause may hand the held clock back on resume: wait for it rather than leave the fight slowed.
    if (scale == 0) return;
    if (scale == kStopScale) engine::Time::timeScale = heldScale_;
    held_ = false;
}

engine::Vector2 CameraShake::Step(float dt) {
    if (trauma_ <= 0) return {};
    time_ += dt;
    const float k = trauma_ * trauma_ * kMaxOffset;
    // Two unrelated sines per axis: a shake, not a wobble.
    const engine::Vector2 off(k * (std::sin(time_ * 53.0f) * 0.6f + std::sin(time_ * 31.0f + 1.3f) * 0.4f),
                              k * (std::sin(time_ * 47.0f + 0.7f) * 0.6f + std::sin(time_ * 29.0f + 2.1f) * 0.4f));
    trauma_ = std::max(0.0f, trauma_ - dt * 1.6f);
    return off;
}

void CameraShake::Reset() {
    trauma_ = 0;
    time_ = 0;
    if (held_ && engine::Time::timeScale == kStopScale) engine::Time::timeScale = heldScale_;
    stopLeft_ = 0;
    held_ = false;
}
