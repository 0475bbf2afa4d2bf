/*
 * Logs the tagged entity's position in the active scene, at most once per period of unscaled time.
 */
#include "platform/PositionTrace.h"

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace engine {

void PositionTrace::EndFrame() {
    if (Time::unscaledTime < next_) return;
    // Set before the lookup, so a missing or inactive entity also waits a full period.
    next_ = Time::unscaledTime + period_;
    Scene* scene = SceneManager::Get().GetActiveScene();
    Entity* e = scene ? scene->FindWithTag(tag_) : nullptr;
    if (!e || !e->activeInHierarchy()) return;
    const Vector3 p = e->transform().position();
    Debug::Logf("trace: {} at x={:.2f} y={:.2f} frame={}", tag_, p.x, p.y, Time::frameCount);
}

}  // namespace engine
