/*
 * Turns a posed skeleton into textured quads, or hands a slot's frame to its own draw callback.
 * DrawSkeleton and SkeletonBounds both get their corners from PictureFrame and Corners, so the
 * measured rectangle agrees with the drawn quads. The fill flash is a second quad over the first,
 * using a white copy that SilhouetteOf keeps in a cache shared by all callers without a lock, so
 * calls belong on one thread.
 */
#include "platform/anim/SkeletonDraw.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/render/Camera2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

// The weak source lets a picture be freed while its copy is cached; the copy then lives until the
// next cache miss sweeps it out.
struct SilhouetteEntry {
    std::weak_ptr<Texture> source;
    std::shared_ptr<Texture> white;
};

std::unordered_map<const Texture*, SilhouetteEntry>& SilhouetteCache() {
    static std::unordered_map<const Texture*, SilhouetteEntry> cache;
    return cache;
}

// The slot's picture frame and its corners (bottom-left first, counter-clockwise).
Affine2D PictureFrame(const Skeleton& sk, const Slot& slot, const SkeletonAttachment& att,
                      const Affine2D& to) {
    const Bone& bone = sk.bones()[static_cast<size_t>(slot.data->bone)];
    const float rr = att.rotation * Mathf::Deg2Rad;
    const float cs = std::cos(rr), sn = std::sin(rr);
    // Applied right to left: attachment, bone, then target. With rotation 90 and offset (2, 0),
    // the point (1, 0) turns to (0, 1) and lands at (2, 1) in the bone's frame.
    return to * Affine2D::OfBone(bone) * Affine2D{cs, -sn, sn, cs, att.offset.x, att.offset.y};
}

void Corners(const Affine2D& frame, const SkeletonAttachment& att, Vector2 out[4]) {
    const float w = att.size.x, h = att.size.y;
    // The pivot becomes the frame's origin: size (4, 2) with pivot (0.5, 0.5) spans (-2, -1) to
    // (2, 1).
    const float x0 = -att.pivot.x * w, y0 = -att.pivot.y * h;
    out[0] = frame.Apply({x0, y0});
    out[1] = frame.Apply({x0 + w, y0});
    out[2] = frame.Apply({x0 + w, y0 + h});
    out[3] = frame.Apply({x0, y0 + h});
}

}  // namespace

bool SkeletonBounds(const Skeleton& sk, const Affine2D& to, Rect& out) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const Slot& slot : sk.slots()) {
        const SkeletonAttachment* att = slot.current();
        if (!att) continue;
        Vector2 c[4];
        Corners(PictureFrame(sk, slot, *att, to), *att, c);
        for (const Vector2& p : c) {
            // The first corner seeds the box; starting from the zeros would stretch a puppet
            // spanning x 5 to 7 into 0 to 7.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    if (!any) {
        const Vector2 o = to.Apply({0, 0});
        out = {o.x, o.y, 0, 0};
        return false;
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

Affine2D Affine2D::WorldToScreen(const Camera2D& cam) {
    // Read off the camera's own mapping, so the puppets land exactly where sprites do.
    const Vector3 o = cam.WorldToScreenPoint({0, 0, 0});
    // Subtracting the mapped origin leaves the pure axis step. If (0, 0) maps to (400, 300) and
    // (0, 1) to (400, 200), ey is (0, -100), so a flipped y axis carries over.
    const Vector3 ex = cam.WorldToScreenPoint({1, 0, 0}) - o;
    const Vector3 ey = cam.WorldToScreenPoint({0, 1, 0}) - o;
    return {ex.x, ey.x, ex.y, ey.y, o.x, o.y};
}

std::shared_ptr<Texture> SilhouetteOf(const std::shared_ptr<Texture>& tex) {
    if (!tex) return nullptr;
    auto& cache = SilhouetteCache();
    auto it = cache.find(tex.get());
    if (it != cache.end()) {
        // The address alone proves nothing, since a freed texture's address can be reused; an
        // expired source locks to null and fails the match.
        if (it->second.source.lock() == tex) return it->second.white;
        cache.erase(it);  // a new texture at a freed one's address
    }
    // Drop the copies of pictures that are gone before adding one.
    for (auto i = cache.begin(); i != cache.end();)
        i = i->second.source.expired() ? cache.erase(i) : std::next(i);
    Image img = tex->image();
    uint8_t* p = img.data();
    // Every fourth byte, the alpha, is left alone: (10, 20, 30, 128) becomes (255, 255, 255, 128).
    for (size_t i = 0; i + 3 < img.byteSize(); i += 4) p[i] = p[i + 1] = p[i + 2] = 255;
    auto white = Texture::Create(std::move(img), tex->name() + "#fill");
    white->smooth = tex->smooth;
    cache[tex.get()] = {tex, white};
    return white;
}

void DrawSkeleton(Renderer& r, const Skeleton& sk, const Affine2D& toScreen, const SkeletonDrawStyle& style) {
    if (style.tint.a <= 0) return;
    const float fill = Mathf::Clamp01(style.fillAlpha * style.fillColor.a);
    for (const Slot& slot : sk.slots()) {
        const SkeletonAttachment* att = slot.current();
        if (!att) continue;
        const Color color = style.tint * slot.color;
        if (color.a <= 0) continue;
        const Affine2D frame = PictureFrame(sk, slot, *att, toScreen);
        if (att->draw) {
            // The fill alpha passed here already includes fillColor.a, so a callback must not
            // multiply it in again.
            att->draw(SlotDrawContext{&r, frame, color, style.fillColor, fill});
            continue;
        }
        if (!att->texture) continue;
        Vector2 corners[4];
        Corners(frame, *att, corners);
        r.DrawTextureQuad(*att->texture, att->source, corners, color);
        if (fill > 0) {
            if (auto white = SilhouetteOf(att->texture)) {
                // The flash fades with the puppet: color.a 0.5 and fill 0.5 give 0.25.
                const Color over{style.fillColor.r, style.fillColor.g, style.fillColor.b, color.a * fill};
                r.DrawTextureQuad(*white, att->source, corners, over);
            }
        }
    }
}

}  // namespace engine
