/*
 * Runs a SkeletonPlayer from the component callbacks: Update moves the tracks' time on, LateUpdate
 * turns them into bone transforms, and Draw reads the pose last made.
 */
#include "platform/anim/SkeletonGraphic.h"

#include "platform/Entity.h"
#include "platform/Time.h"
#include "platform/anim/SkeletonDraw.h"
#include "platform/ui/UiDrawContext.h"

namespace engine {

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    player_.SetData(std::move(data));
    // Before Awake the start is left to Awake. Afterwards it happens here, posed at once so a draw
    // before the next LateUpdate does not show the new skeleton unposed.
    if (awoken() && player_.valid() && !initialAnimation.empty()) {
        SetAnimation(0, initialAnimation, initialLoop);
        player_.Pose();
    }
}

void SkeletonGraphic::Awake() {
    if (!player_.valid() || initialAnimation.empty()) return;
    // An animation already put on track 0 before Awake wins over the initial one.
    if (!player_.GetCurrent(0)) SetAnimation(0, initialAnimation, initialLoop);
    player_.Pose();
}

void SkeletonGraphic::Update() {
    const float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    player_.Advance(dt * timeScale);
}

void SkeletonGraphic::LateUpdate() {
    player_.Pose();
}

void SkeletonGraphic::Draw(UiDrawContext& ctx, float groupAlpha) {
    const Skeleton* sk = player_.skeleton();
    if (!sk || !ctx.renderer) return;
    SkeletonDrawStyle style;
    style.tint = drawColor(groupAlpha) * player_.color();
    // Without overrides these give white and 0, so no flash is drawn.
    style.fillColor = player_.material().GetColor(MaterialOverrides::kFillColor);
    style.fillAlpha = player_.material().GetFloat(MaterialOverrides::kFillAlpha);
    // An element's world frame is screen pixels already.
    const Affine2D toScreen =
        Affine2D::FromMatrix(transform()->localToWorldMatrix()) * Affine2D::Scale(scale);
    DrawSkeleton(*ctx.renderer, *sk, toScreen, style);
}

}  // namespace engine
