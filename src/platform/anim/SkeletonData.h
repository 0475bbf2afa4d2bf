#pragma once
// Shared, read-only description of a puppet: bones (parents first), slots in draw order with their
// pictures, and named animations. Built by code through AddBone / AddSlot / AddAttachment /
// AddAnimation; a mistake in the build (an unknown bone, a parent after its child) throws with the
// skeleton's name and the bone, slot or clip at fault, because it is a content bug to be fixed, not a
// run-time condition.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ease.h"
#include "platform/Math.h"

namespace engine {

class Texture;
class SkeletonData;
struct SlotDrawContext;

// How a value moves from one key to the next.
struct KeyCurve {
    enum class Type : uint8_t { Linear, Stepped, Bezier, Eased };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // Bezier control points, time and value in 0..1
    Ease ease = Ease::Linear;                  // Eased: one of the named curves

    static KeyCurve Linear() { return {}; }
    static KeyCurve Stepped() { return {Type::Stepped}; }
    static KeyCurve Bezier(float cx1, float cy1, float cx2, float cy2) {
        return {Type::Bezier, cx1, cy1, cx2, cy2};
    }
    static KeyCurve Eased(Ease e) { return {Type::Eased, 0, 0, 1, 1, e}; }
    // Fraction of the way from this key's value to the next at fraction t of the time between them.
    float Apply(float t) const;
};

struct BoneData {
    std::string name;
    int parent = -1;
    Vector2 position{};
    float rotation = 0;  // degrees
    Vector2 scale{1, 1};
};

// A picture a slot can show. Either a texture (drawn as a quad of `size` world units) or a callback
// that draws by itself in the slot's frame.
struct SkeletonAttachment {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect source{};              // region of the texture in pixels; empty: all of it
    Vector2 size{1, 1};         // world units at scale 1
    Vector2 pivot{0.5f, 0.5f};  // the point of the picture that sits at the offset, 0..1 from the bottom left
    Vector2 offset{};           // from the bone, in the bone's frame
    float rotation = 0;         // degrees, in the bone's frame
    std::function<void(const SlotDrawContext&)> draw;
};

struct SlotData {
    std::string name;
    int bone = -1;
    Color color{};
    std::string attachment;  // shown at set-up; "" for none
    std::vector<SkeletonAttachment> attachments;
    int FindAttachment(std::string_view name) const;
};

enum class BoneProperty : uint8_t { Rotate, Translate, Scale };

struct BoneKey {
    float time;
    Vector2
        value;  // Rotate: degrees added to the set-up rotation (in x); Translate: added; Scale: multiplied
    KeyCurve curve;
};
struct BoneTimeline {
    int bone;
    BoneProperty property;
    std::vector<BoneKey> keys;
};

struct ColorKey {
    float time;
    Color color;
    KeyCurve curve;
};
struct SlotColorTimeline {
    int slot;
    std::vector<ColorKey> keys;
};

struct AttachmentKey {
    float time;
    int attachment;  // index into the slot's attachments; -1 hides the slot
};
struct AttachmentTimeline {
    int slot;
    std::vector<AttachmentKey> keys;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class Skeleton;

struct SkeletonClip {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::vector<AnimationEvent> events;  // sorted by time

    // Poses the skeleton at a time of the clip, blended with its current pose by alpha (1: replace).
    void Apply(Skeleton& skeleton, float time, float alpha) const;
    // Events with from < time <= to; with includeFrom the ones at exactly from as well.
    void CollectEvents(float from, float to, bool includeFrom, std::vector<const AnimationEvent*>& out) const;
};

// Adds keys to one clip; every call finds or makes the timeline and keeps its keys in time order.
class AnimationBuilder {
public:
    AnimationBuilder(SkeletonData& data, SkeletonClip& clip) : data_(data), clip_(clip) {}
    AnimationBuilder& Rotate(std::string_view bone, float time, float degrees, KeyCurve curve = {});
    AnimationBuilder& Translate(std::string_view bone, float time, Vector2 offset, KeyCurve curve = {});
    AnimationBuilder& Scale(std::string_view bone, float time, Vector2 scale, KeyCurve curve = {});
    AnimationBuilder& SlotColor(std::string_view slot, float time, Color color, KeyCurve curve = {});
    // "" hides the slot.
    AnimationBuilder& Attachment(std::string_view slot, float time, std::string_view attachment);
    AnimationBuilder& Event(float time, std::string name, int intValue = 0, float floatValue = 0,
                            std::string stringValue = {});
    SkeletonClip& clip() { return clip_; }

private:
    AnimationBuilder& BoneKeyAt(std::string_view bone, BoneProperty p, float time, Vector2 v, KeyCurve c);
    void CheckTime(float time, std::string_view what) const;
    SkeletonData& data_;
    SkeletonClip& clip_;
};

class SkeletonData {
public:
    explicit SkeletonData(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // parent "" makes a root bone; a parent must be added before its children.
    int AddBone(std::string name, std::string_view parent = {}, Vector2 position = {}, float rotation = 0,
                Vector2 scale = {1, 1});
    // Slots draw in the order they are added.
    int AddSlot(std::string name, std::string_view bone, std::string attachment = {}, Color color = {});
    void AddAttachment(std::string_view slot, SkeletonAttachment attachment);
    // Duration in seconds (> 0 for anything that is to loop); a name used twice replaces the clip.
    AnimationBuilder AddAnimation(std::string name, float duration);

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkeletonClip* FindAnimation(std::string_view name) const;

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<std::unique_ptr<SkeletonClip>>& animations() const { return animations_; }
    // Blend time between two animations on a track when nothing else is said (seconds).
    float defaultMix = 0;

    // Throws std::invalid_argument naming this skeleton and what is wrong.
    [[noreturn]] void Fail(std::string_view what) const;

private:
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<SkeletonClip>> animations_;  // stable addresses for track entries
};

}  // namespace engine
