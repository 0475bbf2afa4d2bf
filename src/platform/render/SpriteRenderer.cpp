/*
 * Draws a sprite as a textured quad placed by the entity's transform. worldSize settles the
 * unscaled size, and Corners applies pivot, flips and transform to it for bounds and for skewed
 * frames. Draw reads the x and y axes from the matrix: perpendicular axes reduce to a rotation and
 * a signed size, others need the four corners.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Renderer.h"

namespace engine {

Vector2 SpriteRenderer::worldSize() const {
    // One non-zero component is enough for size to be used as it stands. Otherwise a 64 x 32 pixel
    // sprite at 100 pixels per unit measures 0.64 x 0.32.
    if (size.x != 0 || size.y != 0) return size;
    if (!sprite) return {};
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    return sprite.pixelSize() / ppu;
}

void SpriteRenderer::Corners(Vector2 out[4]) const {
    Vector2 s = worldSize();
    Vector2 pv = sprite.pivot;
    float x0 = -pv.x * s.x, x1 = (1 - pv.x) * s.x, y0 = -pv.y * s.y, y1 = (1 - pv.y) * s.y;
    // Flips mirror about the pivot.
    if (flipX) {
        // With pivot.x 0.25 and width 2, x runs from -0.5 to 1.5, and flipped from 0.5 to -1.5.
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    const Matrix4& m = transform()->localToWorldMatrix();
    out[0] = m.MultiplyPoint({x0, y0, 0});
    out[1] = m.MultiplyPoint({x1, y0, 0});
    out[2] = m.MultiplyPoint({x1, y1, 0});
    out[3] = m.MultiplyPoint({x0, y1, 0});
}

Rect SpriteRenderer::bounds() const {
    Vector2 c[4];
    Corners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    if (!sprite) return;
    Color tint = color * materialColor;
    if (tint.a <= 0) return;
    const Matrix4& m = transform()->localToWorldMatrix();
    Vector2 ax{m.m[0], m.m[1]}, ay{m.m[4], m.m[5]};
    float lx = ax.magnitude(), ly = ay.magnitude();
    // A collapsed axis shows nothing and would divide by zero below.
    if (lx < 1e-8f || ly < 1e-8f) return;
    // The cosine of the angle between the axes, 0 when they are perpendicular.
    float skew = Vector2::Dot(ax, ay) / (lx * ly);
    if (std::fabs(skew) > 1e-3f) {
        // A skewed frame (non-uniform scale under a turned parent): draw the exact quad.
        Vector2 c[4];
        Corners(c);
        for (Vector2& p : c) {
            Vector3 s = ctx.camera.WorldToScreenPoint(p);
            p = {s.x, s.y};
        }
        // The flips are already in the corners: the picture's bottom-left lands on c[0] wherever it is.
        ctx.renderer.DrawTextureQuad(*sprite.texture, sprite.source, c, tint);
        return;
    }
    // Rotation and scale, possibly mirrored: the quick textured quad.
    float rotation = std::atan2(ax.y, ax.x) * Mathf::Rad2Deg;
    // The y axis measured across the x axis. For a frame mirrored in x, with axes (-1,0) and
    // (0,1), rotation is 180 and this is -1, which together give the mirror.
    float signedY = (ax.x * ay.y - ax.y * ay.x) / lx;  // negative when the frame is mirrored
    Vector2 s = worldSize();
    float ppu = ctx.camera.pixelsPerUnit();
    // Mirroring and flips travel as negative sizes, hence kFlipNone in the call.
    Vector2 px{s.x * lx * ppu * (flipX ? -1.0f : 1.0f), s.y * signedY * ppu * (flipY ? -1.0f : 1.0f)};
    Vector3 at = ctx.camera.WorldToScreenPoint(m.GetPosition());
    ctx.renderer.DrawTexture(*sprite.texture, sprite.source, {at.x, at.y}, px, rotation, sprite.pivot, kFlipNone,
                             tint);
}

}  // namespace engine
