#pragma once
// A skeletal puppet in the world: plays named animations, poses the skeleton every frame and draws its
// slots in the entity's frame, sorted among the other world renderers. Time advances in Update (so routines
// see completions in the same frame); the pose is applied in LateUpdate (so animations set during Update
// already show this frame).
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/SkeletonDraw.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/render/WorldRenderer.h"

namespace engine {

class Renderer;
class Tween;

class SkeletonAnimation : public WorldRenderer {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) { player_.SetData(std::move(data)); }

    // Played on track 0 when the component wakes up (or gets its data later), unless a track is set.
    std::string initialAnimation;
    bool initialLoop = true;
    // Multiplies the game clock for this puppet.
    float timeScale = 1;
    // Runs on real time (menus that animate while the game is paused).
    bool unscaledTime = false;

    // World units per skeleton unit.
    float scale = 1;

    // Replaces the puppet (and its tracks).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return player_.data(); }
    bool valid() const { return player_.valid(); }
    Skeleton* skeleton() { return player_.skeleton(); }
    const Skeleton* skeleton() const { return player_.skeleton(); }
    AnimationState* state() { return player_.state(); }

    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop) {
        return player_.SetAnimation(track, name, loop, this);
    }
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay = 0) {
        return player_.AddAnimation(track, name, loop, delay, this);
    }
    void ClearTrack(int track) { player_.ClearTrack(track); }
    TrackEntry* GetCurrent(int track) const { return player_.GetCurrent(track); }
    bool HasAnimation(std::string_view name) const { return player_.HasAnimation(name); }

    // Tint of the whole puppet (colour tweens and fades write it); the renderer's material colour
    // multiplies it as well.
    Color color() const { return player_.color(); }
    void SetColor(const Color& c) { player_.SetColor(c); }
    float skeletonAlpha() const { return player_.color().a; }
    void SetSkeletonAlpha(float a) { player_.SetColor(player_.color().WithAlpha(a)); }

    // Material-style overrides read by the drawing ("_FillColor", "_FillAlpha").
    void SetMaterialColor(std::string_view name, const Color& c) { player_.material().SetColor(name, c); }
    void SetMaterialFloat(std::string_view name, float v) { player_.material().SetFloat(name, v); }
    Color GetMaterialColor(std::string_view name, const Color& fallback = Color::white()) const {
        return player_.material().GetColor(name, fallback);
    }
    float GetMaterialFloat(std::string_view name, float fallback = 0) const {
        return player_.material().GetFloat(name, fallback);
    }

    // Poses the skeleton now (after a change made outside the frame, or before reading bones).
    void ApplyPose() { player_.Pose(); }
    // A bone's origin in the world.
    bool BoneWorldPosition(std::string_view bone, Vector3& out) const;
    // Skeleton units to world units: the entity's frame times scale.
    Affine2D skeletonToWorld() const;
    // Draws the current pose; worldToScreen is the camera's mapping.
    void DrawPose(Renderer& r, const Affine2D& worldToScreen) const;

    // World renderer: the pictures' rectangle, and the pose drawn through the scene's camera.
    Rect bounds() const override;
    void Draw(const RenderContext& ctx) override;

    SkeletonPlayer& player() { return player_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override { player_.Abandon(); }

private:
    SkeletonPlayer player_;
};

// Tweens on the puppet's tint and overrides; they die with the entity (or the component).
Tween* TweenSkeletonAlpha(SkeletonAnimation& s, float to, float duration);
Tween* TweenSkeletonColor(SkeletonAnimation& s, const Color& to, float duration);
Tween* TweenMaterialFloat(SkeletonAnimation& s, std::string name, float to, float duration);

}  // namespace engine
