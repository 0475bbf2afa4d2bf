/*
 * Drives a SkeletonPlayer from an entity's frame callbacks and maps its skeleton into the world.
 * Awake or late-arriving data starts the initial animation, Update moves time on, and LateUpdate
 * poses the bones. Bounds, bone positions and drawing then read that last pose without refreshing
 * it. The tween helpers at the end write the player's colour and material values, which DrawPose
 * picks up when it next runs.
 */
#include "platform/anim/SkeletonAnimation.h"

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace engine {

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    player_.SetData(std::move(data));
    // Before the component wakes only the data is stored, and Awake starts the animation later.
    // Posing here spares the new puppet the wait for the next LateUpdate.
    if (awoken() && player_.valid() && !initialAnimation.empty()) {
        SetAnimation(0, initialAnimation, initialLoop);
        player_.Pose();
    }
}

void SkeletonAnimation::Awake() {
    if (!player_.valid() || initialAnimation.empty()) return;
    // An animation put on track 0 before waking is kept; other tracks are not looked at.
    if (!player_.GetCurrent(0)) SetAnimation(0, initialAnimation, initialLoop);
    player_.Pose();
}

void SkeletonAnimation::Update() {
    const float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // The puppet's own timeScale applies to either clock: a 0.02 s frame at 0.5 advances 0.01 s.
    player_.Advance(dt * timeScale);
}

void SkeletonAnimation::LateUpdate() {
    player_.Pose();
}

Affine2D SkeletonAnimation::skeletonToWorld() const {
    // The right-hand factor acts first, so points are scaled in skeleton units before the entity's
    // frame moves them.
    return Affine2D::FromMatrix(transform()->localToWorldMatrix()) * Affine2D::Scale(scale);
}

bool SkeletonAnimation::BoneWorldPosition(std::string_view bone, Vector3& out) const {
    const Skeleton* sk = player_.skeleton();
    if (!sk) return false;
    const int i = sk->data().FindBone(bone);
    if (i < 0) return false;
    const Bone& b = sk->bones()[static_cast<size_t>(i)];
    // Scales before transforming, to match skeletonToWorld. On a false return out is left
    // untouched.
    out = transform()->TransformPoint(Vector3{b.worldX * scale, b.worldY * scale, 0});
    return true;
}

Rect SkeletonAnimation::bounds() const {
    Rect r;
    if (const Skeleton* sk = player_.skeleton()) {
        SkeletonBounds(*sk, skeletonToWorld(), r);
        return r;
    }
    const Vector3 p = transform()->position();
    // Without a skeleton the area is empty but still sits at the entity's position.
    return {p.x, p.y, 0, 0};
}

void SkeletonAnimation::Draw(const RenderContext& ctx) {
    DrawPose(ctx.renderer, Affine2D::WorldToScreen(ctx.camera));
}

void SkeletonAnimation::DrawPose(Renderer& r, const Affine2D& worldToScreen) const {
    const Skeleton* sk = player_.skeleton();
    if (!sk) return;
    SkeletonDrawStyle style;
    // The two colours multiply: alpha 0.5 in both draws at 0.25.
    style.tint = player_.color() * materialColor;
    style.fillColor = player_.material().GetColor(MaterialOverrides::kFillColor);
    style.fillAlpha = player_.material().GetFloat(MaterialOverrides::kFillAlpha);
    DrawSkeleton(r, *sk, worldToScreen * skeletonToWorld(), style);
}

Tween* TweenSkeletonAlpha(SkeletonAnimation& s, float to, float duration) {
    SkeletonAnimation* p = &s;
    // The lambdas hold a raw pointer to the component, so the tween is tied to its life token. The
    // component must already be in a scene, which is dereferenced here.
    return TweenManager::Of(*s.scene())
        .To<float>([p] { return p->skeletonAlpha(); }, [p](const float& a) { p->SetSkeletonAlpha(a); }, to,
                   duration)
        ->SetTarget(s.entity())
        ->SetLifetime(s.LifeToken());
}

Tween* TweenSkeletonColor(SkeletonAnimation& s, const Color& to, float duration) {
    SkeletonAnimation* p = &s;
    // This writes alpha too, so when it overlaps an alpha tween, whichever runs last in a frame
    // wins.
    return TweenManager::Of(*s.scene())
        .To<Color>([p] { return p->color(); }, [p](const Color& c) { p->SetColor(c); }, to, duration)
        ->SetTarget(s.entity())
        ->SetLifetime(s.LifeToken());
}

Tween* TweenMaterialFloat(SkeletonAnimation& s, std::string name, float to, float duration) {
    SkeletonAnimation* p = &s;
    return TweenManager::Of(*s.scene())
        .To<float>([p, name] { return p->GetMaterialFloat(name); },
                   [p, name](const float& v) { p->SetMaterialFloat(name, v); }, to, duration)
        ->SetTarget(s.entity())
        ->SetLifetime(s.LifeToken());
}

}  // namespace engine
