/*
 * Plays a single timed sequence, started once from Start.
 */
#include "enemies/feedback/XMark.h"

#include "platform/Entity.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

void XMark::Start() { StartRoutine(Play()); }

engine::Routine XMark::Play() {
    engine::TweenScale(*transform(), 0.3f, 0.5f);
    co_await engine::WaitSeconds(1.0f);
    engine::TweenScale(*transform(), 0.0f, 0.3f);
    // The delay outlasts the 0.3 s shrink, so the mark disappears before its entity does.
    engine::Destroy(entity(), 0.8f);
}
