/*
 * Keeps a puppet's data, skeleton and animation state in step, and stores the named overrides its
 * drawing reads. SetData builds skeleton and state together or leaves both null, which lets Pose
 * use the state after checking just the skeleton.
 */
#include "platform/anim/SkeletonPlayer.h"

#include "platform/Component.h"
#include "platform/Debug.h"

namespace engine {

// Finds or appends. The reference points into the vector, so use it before another name is added.
MaterialOverrides::Value& MaterialOverrides::Slot(std::string_view name) {
    for (Value& v : values_)
        if (v.name == name) return v;
    // One entry holds both kinds: after SetFloat on a new name, GetColor returns this white, not
    // the caller's fallback.
    values_.push_back({std::string(name), Color::white(), 0});
    return values_.back();
}

const MaterialOverrides::Value* MaterialOverrides::Find(std::string_view name) const {
    for (const Value& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

void MaterialOverrides::SetColor(std::string_view name, const Color& c) {
    Slot(name).color = c;
}
void MaterialOverrides::SetFloat(std::string_view name, float v) {
    Slot(name).number = v;
}
bool MaterialOverrides::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

Color MaterialOverrides::GetColor(std::string_view name, const Color& fallback) const {
    const Value* v = Find(name);
    return v ? v->color : fallback;
}

float MaterialOverrides::GetFloat(std::string_view name, float fallback) const {
    const Value* v = Find(name);
    return v ? v->number : fallback;
}

// Pointers taken earlier from skeleton() or state() dangle after this call; the material overrides
// stay, like the tint.
void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data) {
    if (state_) state_->Abandon();
    state_.reset();
    skeleton_.reset();
    data_ = std::move(data);
    if (!data_) return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
}

TrackEntryPtr SkeletonPlayer::SetAnimation(int track, std::string_view name, bool loop,
                                           const Component* who) {
    if (!state_) {
        Debug::LogErrorf("{}: no skeleton to play '{}' on", DescribeComponent(who), name);
        return nullptr;
    }
    return state_->SetAnimation(track, name, loop);
}

TrackEntryPtr SkeletonPlayer::AddAnimation(int track, std::string_view name, bool loop, float delay,
                                           const Component* who) {
    // A refused call is not remembered, so it must be repeated once data is set.
    if (!state_) {
        Debug::LogErrorf("{}: no skeleton to play '{}' on", DescribeComponent(who), name);
        return nullptr;
    }
    return state_->AddAnimation(track, name, loop, delay);
}

}  // namespace engine
