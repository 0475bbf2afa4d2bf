#pragma once
// What the world and canvas puppets share: the skeleton, the animation state, the
// tint and material-style overrides. Owned by SkeletonAnimation (world) and SkeletonGraphic (canvas).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"

namespace engine {

class Component;

// Named colour and float values that tint the drawing ("_FillColor", "_FillAlpha", ...), in the
// manner of per-renderer material properties.
class MaterialOverrides {
public:
    void SetColor(std::string_view name, const Color& c);
    void SetFloat(std::string_view name, float v);
    Color GetColor(std::string_view name, const Color& fallback = Color::white()) const;
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool Has(std::string_view name) const;
    void Clear() { values_.clear(); }

    // The flash: colour blended over the picture by alpha (rgb only; the picture keeps its own alpha).
    static constexpr const char* kFillColor = "_FillColor";
    static constexpr const char* kFillAlpha = "_FillAlpha";

private:
    struct Value {
        std::string name;
        Color color;
        float number;
    };
    Value& Slot(std::string_view name);
    const Value* Find(std::string_view name) const;
    std::vector<Value> values_;
};

class SkeletonPlayer {
public:
    // Replaces the puppet (ending its tracks); the tint is kept.
    void SetData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& data() const { return data_; }
    bool valid() const { return skeleton_ != nullptr; }
    Skeleton* skeleton() { return skeleton_.get(); }
    const Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() { return state_.get(); }
    const AnimationState* state() const { return state_.get(); }

    // Without a skeleton these log (naming who) and return null.
    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop, const Component* who);
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay,
                               const Component* who);
    void ClearTrack(int track) {
        if (state_) state_->ClearTrack(track);
    }
    TrackEntry* GetCurrent(int track) const { return state_ ? state_->GetCurrent(track) : nullptr; }
    bool HasAnimation(std::string_view name) const { return data_ && data_->FindAnimation(name); }

    void Advance(float dt) {
        if (state_) state_->Update(dt);
    }
    void Pose() {
        if (!skeleton_) return;
        state_->Apply(*skeleton_);
        skeleton_->UpdateWorldTransform();
    }
    // Ends every entry without notifications.
    void Abandon() {
        if (state_) state_->Abandon();
    }

    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    MaterialOverrides& material() { return material_; }
    const MaterialOverrides& material() const { return material_; }

private:
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    Color color_ = Color::white();
    MaterialOverrides material_;
};

}  // namespace engine
