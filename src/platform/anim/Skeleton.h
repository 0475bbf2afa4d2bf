#pragma once
// One live pose of a SkeletonData: bone transforms, slot colours and shown pictures.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/SkeletonData.h"

namespace engine {

struct Bone {
    const BoneData* data;
    int parent;
    // Local pose.
    float x, y, rotation, scaleX, scaleY;
    // Skeleton-space frame: p' = (a x + b y + worldX, c x + d y + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    Vector2 WorldToSkeleton(Vector2 local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }
    float worldRotation() const;  // degrees
};

struct Slot {
    const SlotData* data;
    Color color;
    int attachment;  // index into data->attachments, -1: nothing shown
    const SkeletonAttachment* current() const {
        return attachment >= 0 ? &data->attachments[static_cast<size_t>(attachment)] : nullptr;
    }
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    void SetToSetupPose() {
        SetBonesToSetupPose();
        SetSlotsToSetupPose();
    }
    void SetBonesToSetupPose();
    void SetSlotColorsToSetupPose();
    void SetSlotsToSetupPose();  // colours and pictures
    // Parents come before children in the bone list, so one pass suffices.
    void UpdateWorldTransform();

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    // "" hides the slot; false when the slot or picture does not exist.
    bool SetAttachment(std::string_view slot, std::string_view attachment);

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace engine
