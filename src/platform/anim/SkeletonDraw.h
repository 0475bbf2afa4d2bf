#pragma once
// Drawing a posed skeleton: each shown slot, in draw order, as a textured quad (or by its own draw
// callback), tinted by the puppet and the slot, with the fill flash laid over it.
#include <memory>

#include "platform/Math.h"
#include "platform/anim/Skeleton.h"

namespace engine {

class Camera2D;
class Renderer;
class Texture;

// p' = (a x + b y + tx, c x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    static Affine2D Scale(float s) { return {s, 0, 0, s, 0, 0}; }
    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // The x-y block of an entity's world matrix (the view axis is dropped).
    static Affine2D FromMatrix(const Matrix4& m) {
        return {m.m[0], m.m[4], m.m[1], m.m[5], m.m[12], m.m[13]};
    }
    static Affine2D OfBone(const Bone& b) { return {b.a, b.b, b.c, b.d, b.worldX, b.worldY}; }
    // World units to screen pixels through an orthographic camera.
    static Affine2D WorldToScreen(const Camera2D& cam);
};

// What an attachment's draw callback gets: its frame in screen pixels and the colours to use.
struct SlotDrawContext {
    Renderer* renderer;
    Affine2D toScreen;  // the attachment's frame (after its offset and rotation) to screen pixels
    Color color;        // puppet tint x slot colour
    Color fillColor;
    float fillAlpha;
};

struct SkeletonDrawStyle {
    Color tint = Color::white();
    Color fillColor = Color::white();
    float fillAlpha = 0;
};

// Draws every shown slot of a posed skeleton; skeletonToScreen maps skeleton units to screen pixels.
void DrawSkeleton(Renderer& r, const Skeleton& sk, const Affine2D& skeletonToScreen,
                  const SkeletonDrawStyle& style);

// The rectangle (in the frame skeletonToFrame maps to) covered by the shown pictures; false and an
// empty rectangle at the skeleton's origin when nothing shows.
bool SkeletonBounds(const Skeleton& sk, const Affine2D& skeletonToFrame, Rect& out);

// A white copy of a picture with its alpha, for the fill flash; made once per texture and cached.
std::shared_ptr<Texture> SilhouetteOf(const std::shared_ptr<Texture>& tex);

}  // namespace engine
