/*
 * Turns the fixed bones and slots of a shared SkeletonData into one live pose. The constructor
 * copies them in the data's order, so an index found in the data also picks the live bone or slot.
 * The setup setters and SetAttachment change local values and pictures; UpdateWorldTransform must
 * run after a bone change, because the skeleton-space frames keep their old values until then.
 */
#include "platform/anim/Skeleton.h"

#include <cmath>

#include "platform/Debug.h"

namespace engine {

float Bone::worldRotation() const {
    return std::atan2(c, a) * Mathf::Rad2Deg;
}

// Bones and slots keep raw pointers into the data's lists, so data_ holds the data alive and its
// lists must be complete before a skeleton is built.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones().size());
    for (const BoneData& b : data_->bones()) bones_.push_back({&b, b.parent, 0, 0, 0, 1, 1});
    slots_.reserve(data_->slots().size());
    for (const SlotData& s : data_->slots()) {
        slots_.push_back({&s, s.color, -1});
        // A missing starting picture is logged and not fatal: the lookup in the set-up pose gives
        // -1 again and the slot shows nothing.
        if (!s.attachment.empty() && s.FindAttachment(s.attachment) < 0)
            Debug::LogWarningf("skeleton '{}': slot '{}' starts with picture '{}', which it does not have",
                               data_->name(), s.name, s.attachment);
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data->position.x;
        b.y = b.data->position.y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scale.x;
        b.scaleY = b.data->scale.y;
    }
}

// Leaves the shown picture alone, so one chosen through SetAttachment survives a colour reset.
void Skeleton::SetSlotColorsToSetupPose() {
    for (Slot& s : slots_) s.color = s.data->color;
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots_) {
        s.color = s.data->color;
        s.attachment = s.data->attachment.empty() ? -1 : s.data->FindAttachment(s.data->attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& b : bones_) {
        const float r = b.rotation * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        // Scale first, then rotation: 90 degrees with scale (2, 1) gives la 0, lb -1, lc 2, ld 0,
        // so local (1, 0) lands on (0, 2).
        const float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        if (b.parent < 0) {
            b.a = la;
            b.b = lb;
            b.c = lc;
            b.d = ld;
            b.worldX = b.x;
            b.worldY = b.y;
            continue;
        }
        const Bone& p = bones_[static_cast<size_t>(b.parent)];
        // The parent's frame also stretches the child's offset: an unrotated parent at x 10 with
        // scale 2 puts a child with x 3 at 16.
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
    }
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = FindSlot(slot);
    if (!s) return false;
    if (attachment.empty()) {
        s->attachment = -1;
        return true;
    }
    const int a = s->data->FindAttachment(attachment);
    // An unknown name leaves the slot showing what it did before.
    if (a < 0) return false;
    s->attachment = a;
    return true;
}

}  // namespace engine
