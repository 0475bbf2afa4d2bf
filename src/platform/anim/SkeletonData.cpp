/*
 * Builds skeleton descriptions and samples their clips. Bones come first, then slots, then
 * pictures and animations, because each step looks up names added before it and throws when one is
 * missing. Names become indexes while building, so playback needs no name lookups. The builder
 * keeps keys and events sorted by time, which the searches during sampling depend on.
 * SkeletonClip::Apply finds the keys around a time, shapes the fraction with the left key's curve
 * and mixes the result into a Skeleton.
 */
#include "platform/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/anim/Skeleton.h"

namespace engine {
namespace {

// One coordinate of a cubic Bezier whose ends are fixed at 0 and 1; p1 and p2 are the inner
// control points. With p1 = 0, p2 = 1 and u = 0.5 it gives 0.375 + 0.125 = 0.5.
float BezierCoord(float p1, float p2, float u) {
    const float v = 1 - u;
    return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
}
// Derivative of BezierCoord with respect to u, needed for the Newton step. It can be zero, for
// instance at u = 0 when p1 is 0.
float BezierSlope(float p1, float p2, float u) {
    const float v = 1 - u;
    return 3 * v * v * p1 + 6 * v * u * (p2 - p1) + 3 * u * u * (1 - p2);
}

// Index of the key segment holding time: keys[i].time <= time < keys[i + 1].time.
template <typename K>
size_t SegmentOf(const std::vector<K>& keys, float time) {
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    // upper_bound finds the first key later than time, and the one before it starts the segment:
    // keys at 0, 1, 2 and time 1 give 1. Time must not lie before the first key, or the
    // subtraction wraps round to a huge index.
    return static_cast<size_t>(it - keys.begin()) - 1;
}

// The curve's fraction between two keys, or -1 when time lies outside the keys (use an end key).
template <typename K>
float Blend(const std::vector<K>& keys, float time, size_t& i) {
    // At or beyond either end the end key's value is held and no curve runs. A list with a single
    // key always leaves through one of these two branches, so callers do not reach for keys[i +
    // 1].
    if (time <= keys.front().time) {
        i = 0;
        return -1;
    }
    if (time >= keys.back().time) {
        i = keys.size() - 1;
        return -1;
    }
    // Time is strictly between the first and last key here, so keys[i + 1] exists. Keys at 1 and 3
    // with time 1.5 give 0.25, which the left key's curve then shapes.
    i = SegmentOf(keys, time);
    const float span = keys[i + 1].time - keys[i].time;
    return keys[i].curve.Apply(span > 0 ? (time - keys[i].time) / span : 1.0f);
}

template <typename K>
void InsertSorted(std::vector<K>& keys, K key) {
    // upper_bound stops after any key of equal time, so a duplicate can be found just before it.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const K& k) { return t < k.time; });
    // A second key at the same time replaces the first, so a builder can correct itself.
    if (it != keys.begin() && (it - 1)->time == key.time) {
        *(it - 1) = std::move(key);
        return;
    }
    keys.insert(it, std::move(key));
}

}  // namespace

float KeyCurve::Apply(float t) const {
    t = Mathf::Clamp01(t);
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            // Holds the left key's value for the whole segment; the jump comes when the next key's
            // time is reached.
            return t >= 1.0f ? 1.0f : 0.0f;
        case Type::Eased:
            return EvaluateEase(ease, t);
        case Type::Bezier: {
            // Solve x(u) = t: Newton steps, falling back to bisection where the slope is flat.
            float lo = 0, hi = 1, u = t;
            // lo and hi bracket the solution as long as x rises with u, which holds for cx1 and
            // cx2 within 0..1. Twelve rounds cap the cost; if none gets within 1e-5, the last u is
            // used.
            for (int i = 0; i < 12; ++i) {
                const float x = BezierCoord(cx1, cx2, u) - t;
                if (std::fabs(x) < 1e-5f) break;
                if (x > 0)
                    hi = u;
                else
                    lo = u;
                const float s = BezierSlope(cx1, cx2, u);
                float next = std::fabs(s) > 1e-6f ? u - x / s : -1;
                // A Newton step that leaves the bracket, or the -1 put in for a flat slope, is
                // replaced by the midpoint.
                if (next <= lo || next >= hi) next = (lo + hi) * 0.5f;
                u = next;
            }
            // The y controls are not clamped, so the result can pass 1 and carry the value beyond
            // the next key for a while.
            return BezierCoord(cy1, cy2, u);
        }
    }
    return t;
}

int SlotData::FindAttachment(std::string_view n) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == n) return static_cast<int>(i);
    return -1;
}

// Mixes the clip's pose at time into whatever pose the skeleton already holds, so the order of
// calls matters when clips are layered. Bones and slots without keys are left alone. Time is used
// as given: wrapping a loop is up to the caller, and so is calling UpdateWorldTransform
// afterwards.
void SkeletonClip::Apply(Skeleton& sk, float time, float alpha) const {
    auto& bonesOut = sk.bones();
    for (const BoneTimeline& tl : bones) {
        if (tl.keys.empty()) continue;
        size_t i = 0;
        const float f = Blend(tl.keys, time, i);
        const Vector2 v =
            f < 0 ? tl.keys[i].value : tl.keys[i].value + (tl.keys[i + 1].value - tl.keys[i].value) * f;
        // The index was resolved against the clip's own data and is not checked here, so the
        // skeleton must be built from that same data.
        Bone& b = bonesOut[static_cast<size_t>(tl.bone)];
        const BoneData& s = *b.data;
        switch (tl.property) {
            case BoneProperty::Rotate: {
                // Keys are offsets from the set-up pose: set-up 30 with key 15 aims at 45. At
                // alpha 0.5, going from 170 to -170 covers half of 20 degrees and gives 180.
                const float target = s.rotation + v.x;
                // Blending goes the short way round; a full key still spins as keyed.
                b.rotation = alpha >= 1 ? target : b.rotation + Mathf::DeltaAngle(b.rotation, target) * alpha;
                break;
            }
            case BoneProperty::Translate:
                // Set-up 10 with offset 4 aims at 14; from a current 6 at alpha 0.5 the bone lands
                // on 10.
                b.x += (s.position.x + v.x - b.x) * alpha;
                b.y += (s.position.y + v.y - b.y) * alpha;
                break;
            case BoneProperty::Scale:
                // Scale keys multiply the set-up scale, so a key of 1 means unchanged: set-up 2
                // with key 1.5 aims at 3.
                b.scaleX += (s.scale.x * v.x - b.scaleX) * alpha;
                b.scaleY += (s.scale.y * v.y - b.scaleY) * alpha;
                break;
        }
    }
    auto& slotsOut = sk.slots();
    for (const SlotColorTimeline& tl : colors) {
        if (tl.keys.empty()) continue;
        size_t i = 0;
        const float f = Blend(tl.keys, time, i);
        // Colour keys are absolute and replace the set-up colour, unlike the bone keys, which
        // build on it.
        Color c = tl.keys[i].color;
        if (f >= 0) {
            const Color& n = tl.keys[i + 1].color;
            c = {c.r + (n.r - c.r) * f, c.g + (n.g - c.g) * f, c.b + (n.b - c.b) * f, c.a + (n.a - c.a) * f};
        }
        Color& o = slotsOut[static_cast<size_t>(tl.slot)].color;
        o = {o.r + (c.r - o.r) * alpha, o.g + (c.g - o.g) * alpha, o.b + (c.b - o.b) * alpha,
             o.a + (c.a - o.a) * alpha};
    }
    for (const AttachmentTimeline& tl : attachments) {
        // Before its first key a timeline leaves the picture alone.
        if (tl.keys.empty() || time < tl.keys.front().time) continue;
        // A picture cannot be half shown, so alpha is ignored and even a faintly mixed clip
        // switches it. The last key's picture stays from its time on, and -1 hides the slot.
        slotsOut[static_cast<size_t>(tl.slot)].attachment = tl.keys[SegmentOf(tl.keys, time)].attachment;
    }
}

void SkeletonClip::CollectEvents(float from, float to, bool includeFrom,
                                 std::vector<const AnimationEvent*>& out) const {
    // The window leaves out from and includes to, so back-to-back windows report an event once:
    // one at 0.5 belongs to 0.4..0.5 and not to 0.5..0.6. includeFrom is for the first window,
    // which would otherwise miss events at its very start.
    for (const AnimationEvent& e : events) {
        // Stopping early relies on the events being sorted by time.
        if (e.time > to) break;
        // The pointers refer to the clip's own list and stay good only while that list is
        // unchanged.
        if (e.time > from || (includeFrom && e.time == from)) out.push_back(&e);
    }
}

void AnimationBuilder::CheckTime(float time, std::string_view what) const {
    // The negated test also catches NaN, which compares false with everything and would upset the
    // sorted order of the keys.
    if (!(time >= 0) || !std::isfinite(time))
        data_.Fail(std::string("animation '") + clip_.name + "': " + std::string(what) +
                   " key at an invalid time");
}

// Shared by the three bone setters. Each pair of bone and property gets one timeline, made when
// its first key arrives, so keys may be added in any order.
AnimationBuilder& AnimationBuilder::BoneKeyAt(std::string_view bone, BoneProperty p, float time, Vector2 v,
                                              KeyCurve c) {
    CheckTime(time, bone);
    const int b = data_.FindBone(bone);
    if (b < 0) data_.Fail(std::string("animation '") + clip_.name + "': no bone '" + std::string(bone) + "'");
    auto it = std::find_if(clip_.bones.begin(), clip_.bones.end(),
                           [&](const BoneTimeline& t) { return t.bone == b && t.property == p; });
    if (it == clip_.bones.end()) {
        clip_.bones.push_back({b, p, {}});
        // push_back may move the list and invalidate the iterator, so it is taken again.
        it = clip_.bones.end() - 1;
    }
    InsertSorted(it->keys, BoneKey{time, v, c});
    return *this;
}

AnimationBuilder& AnimationBuilder::Rotate(std::string_view bone, float time, float degrees, KeyCurve curve) {
    // The angle travels in x, the one component Apply reads for a rotation.
    return BoneKeyAt(bone, BoneProperty::Rotate, time, {degrees, 0}, curve);
}
AnimationBuilder& AnimationBuilder::Translate(std::string_view bone, float time, Vector2 offset,
                                              KeyCurve curve) {
    return BoneKeyAt(bone, BoneProperty::Translate, time, offset, curve);
}
AnimationBuilder& AnimationBuilder::Scale(std::string_view bone, float time, Vector2 scale, KeyCurve curve) {
    return BoneKeyAt(bone, BoneProperty::Scale, time, scale, curve);
}

AnimationBuilder& AnimationBuilder::SlotColor(std::string_view slot, float time, Color color,
                                              KeyCurve curve) {
    CheckTime(time, slot);
    // Same find-or-create pattern as for bones, with one colour timeline per slot.
    const int s = data_.FindSlot(slot);
    if (s < 0) data_.Fail(std::string("animation '") + clip_.name + "': no slot '" + std::string(slot) + "'");
    auto it = std::find_if(clip_.colors.begin(), clip_.colors.end(),
                           [&](const SlotColorTimeline& t) { return t.slot == s; });
    if (it == clip_.colors.end()) {
        clip_.colors.push_back({s, {}});
        it = clip_.colors.end() - 1;
    }
    InsertSorted(it->keys, ColorKey{time, color, curve});
    return *this;
}

AnimationBuilder& AnimationBuilder::Attachment(std::string_view slot, float time,
                                               std::string_view attachment) {
    CheckTime(time, slot);
    const int s = data_.FindSlot(slot);
    if (s < 0) data_.Fail(std::string("animation '") + clip_.name + "': no slot '" + std::string(slot) + "'");
    // -1 stays for an empty name and hides the slot from this time on. Any other picture must
    // already be in the slot, because its index is what the key stores.
    int a = -1;
    if (!attachment.empty()) {
        a = data_.slots()[static_cast<size_t>(s)].FindAttachment(attachment);
        if (a < 0)
            data_.Fail(std::string("animation '") + clip_.name + "': slot '" + std::string(slot) +
                       "' has no picture '" + std::string(attachment) + "'");
    }
    auto it = std::find_if(clip_.attachments.begin(), clip_.attachments.end(),
                           [&](const AttachmentTimeline& t) { return t.slot == s; });
    if (it == clip_.attachments.end()) {
        clip_.attachments.push_back({s, {}});
        it = clip_.attachments.end() - 1;
    }
    auto& keys = it->keys;
    auto pos = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const AttachmentKey& k) { return t < k.time; });
    // A key at an existing time overwrites the picture there, the same rule as InsertSorted.
    if (pos != keys.begin() && (pos - 1)->time == time)
        (pos - 1)->attachment = a;
    else
        keys.insert(pos, AttachmentKey{time, a});
    return *this;
}

AnimationBuilder& AnimationBuilder::Event(float time, std::string name, int intValue, float floatValue,
                                          std::string stringValue) {
    CheckTime(time, name);
    auto& ev = clip_.events;
    // Unlike keys, events at the same time are all kept; upper_bound puts a new one after them, so
    // they fire in the order they were added.
    auto pos = std::upper_bound(ev.begin(), ev.end(), time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    ev.insert(pos, AnimationEvent{time, std::move(name), intValue, floatValue, std::move(stringValue)});
    return *this;
}

void SkeletonData::Fail(std::string_view what) const {
    // Callers count on this not returning: several use the index they have just checked straight
    // afterwards.
    throw std::invalid_argument("skeleton '" + name_ + "': " + std::string(what));
}

int SkeletonData::AddBone(std::string name, std::string_view parent, Vector2 position, float rotation,
                          Vector2 scale) {
    if (name.empty()) Fail("a bone needs a name");
    if (FindBone(name) >= 0) Fail("bone '" + name + "' added twice");
    int p = -1;
    if (!parent.empty()) {
        // The parent must already be in the list, so its index is lower than the child's; the
        // single pass of UpdateWorldTransform depends on that. An empty parent name makes a root
        // with index -1.
        p = FindBone(parent);
        if (p < 0) Fail("bone '" + name + "': parent '" + std::string(parent) + "' must be added first");
    }
    bones_.push_back({std::move(name), p, position, rotation, scale});
    return static_cast<int>(bones_.size()) - 1;
}

int SkeletonData::AddSlot(std::string name, std::string_view bone, std::string attachment, Color color) {
    if (name.empty()) Fail("a slot needs a name");
    if (FindSlot(name) >= 0) Fail("slot '" + name + "' added twice");
    const int b = FindBone(bone);
    if (b < 0) Fail("slot '" + name + "': no bone '" + std::string(bone) + "'");
    // The starting picture's name is stored unchecked, since pictures are added after their slot;
    // the Skeleton constructor warns if it is still missing.
    slots_.push_back({std::move(name), b, color, std::move(attachment), {}});
    return static_cast<int>(slots_.size()) - 1;
}

void SkeletonData::AddAttachment(std::string_view slot, SkeletonAttachment attachment) {
    const int s = FindSlot(slot);
    if (s < 0) Fail("picture '" + attachment.name + "': no slot '" + std::string(slot) + "'");
    SlotData& sd = slots_[static_cast<size_t>(s)];
    // A picture of the same name is replaced in place, so indexes already stored in attachment
    // keys still point at it.
    const int existing = sd.FindAttachment(attachment.name);
    if (existing >= 0)
        sd.attachments[static_cast<size_t>(existing)] = std::move(attachment);
    else
        sd.attachments.push_back(std::move(attachment));
}

AnimationBuilder SkeletonData::AddAnimation(std::string name, float duration) {
    if (name.empty()) Fail("an animation needs a name");
    // Zero is a valid duration; negative, NaN and infinite ones throw.
    if (!(duration >= 0) || !std::isfinite(duration)) Fail("animation '" + name + "': invalid duration");
    // Reusing a name empties the existing clip and refills it at the same address, so pointers to
    // it still hold but its old keys and events are gone.
    for (auto& a : animations_)
        if (a->name == name) {
            *a = SkeletonClip{};
            a->name = std::move(name);
            a->duration = duration;
            return AnimationBuilder(*this, *a);
        }
    // Clips are allocated one by one, so adding more does not move them and the builder's
    // reference stays valid.
    animations_.push_back(std::make_unique<SkeletonClip>());
    SkeletonClip& clip = *animations_.back();
    clip.name = std::move(name);
    clip.duration = duration;
    return AnimationBuilder(*this, clip);
}

// Names are matched exactly, by a linear search. The builder turns the result into a stored index,
// so the search is not repeated for each key at playback.
int SkeletonData::FindBone(std::string_view n) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view n) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == n) return static_cast<int>(i);
    return -1;
}

// The clip belongs to this data, so whoever keeps the pointer must keep the data alive as well. An
// unknown name gives null.
const SkeletonClip* SkeletonData::FindAnimation(std::string_view n) const {
    for (auto& a : animations_)
        if (a->name == n) return a.get();
    return nullptr;
}

}  // namespace engine
