/*
 * Turns a sprite or flat colour into screen triangles. Draw has BuildMesh refill the shared vertex
 * list and submits it at once. BuildMesh takes the area from drawRect, works in fractions of that
 * area, and lets Mapper convert them to screen positions and texture coordinates. It then emits a
 * nine-part grid, one quad, a cropped quad or a fan, depending on the type and the fill settings.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

namespace engine {
namespace {

// Maps points of the drawn rectangle to screen vertices with texture coordinates.
struct Mapper {
    const Transform* t;
    Rect r;       // drawn rectangle, element frame
    Rect uvRect;  // texture coordinates of the rectangle's corners: x, y = left, top; width, height
    Color color;

    Vertex At(float fx, float fy) const { return At(fx, fy, fx, fy); }
    // Position by (fx, fy) of the rectangle, texture by (ux, uy) of the uv rectangle (y up for both).
    Vertex At(float fx, float fy, float ux, float uy) const {
        Vector3 w = t->TransformPoint(Vector3{r.x + r.width * fx, r.y + r.height * fy, 0});
        // Fractions run upwards but uvRect starts at the top, so uy is flipped: uy = 1 reads the
        // top edge, uvRect.y.
        return {{w.x, w.y}, color, {uvRect.x + uvRect.width * ux, uvRect.y + uvRect.height * (1 - uy)}};
    }
};

// Appends two triangles, a-b-c and a-c-d. Position and texture spans are separate because sliced
// borders can be drawn at a different scale from their texture.
void Quad(std::vector<Vertex>& out, const Mapper& m, float x0, float y0, float x1, float y1, float u0,
          float v0, float u1, float v1) {
    Vertex a = m.At(x0, y0, u0, v0), b = m.At(x1, y0, u1, v0), c = m.At(x1, y1, u1, v1),
           d = m.At(x0, y1, u0, v1);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from the centre at angle a (radians, in the real rectangle) leaves it, as fractions of
// the rectangle; aspect is height / width.
Vector2 BoundaryPoint(float a, float aspect) {
    float c = std::cos(a), s = std::sin(a);
    // The width counts as 1 and the height as aspect. tx and ty are the distances to the side
    // edges and to the top or bottom; the nearer is where the ray leaves. The huge value rules out
    // edges the ray runs parallel to. With aspect 0.5 and the angle straight up, ty = 0.25 and the
    // result is (0.5, 1).
    float tx = std::fabs(c) > 1e-9f ? 0.5f / std::fabs(c) : 1e30f;
    float ty = std::fabs(s) > 1e-9f ? 0.5f * aspect / std::fabs(s) : 1e30f;
    float t = std::min(tx, ty);
    return {0.5f + c * t, 0.5f + s * t / aspect};
}

}  // namespace

void UiImage::SetFillAmount(float f) {
    // A NaN or infinite amount becomes 0, which draws nothing for a Filled image.
    fillAmount_ = std::isfinite(f) ? Mathf::Clamp01(f) : 0.0f;
}

void UiImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    Vector2 px = sprite_.pixelSize();
    float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, px.x / k);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, px.y / k);
}

Rect UiImage::drawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (!preserveAspect || !sprite_ || type_ == Type::Sliced) return r;
    Vector2 px = sprite_.pixelSize();
    // These checks also keep the divisions below away from zero.
    if (px.x <= 0 || px.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = px.x / px.y;
    Vector2 pv = rt->pivot();
    if (r.width / r.height > spriteAspect) {
        float w = r.height * spriteAspect;
        // The spare space is shared out by the pivot. A square sprite in a 200 by 100 rectangle is
        // drawn 100 wide; a pivot x of 0.5 shifts it by 50, and 0 keeps it at the left edge.
        r.x += (r.width - w) * pv.x;
        r.width = w;
    } else {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pv.y;
        r.height = h;
    }
    return r;
}

void UiImage::BuildMesh(std::vector<Vertex>& out, float groupAlpha) const {
    out.clear();
    Rect r = drawRect();
    if (r.width <= 0 || r.height <= 0) return;
    Color c = drawColor(groupAlpha);
    if (c.a <= 0) return;
    Rect uv{0, 0, 1, 1};
    float texW = 1, texH = 1;
    if (sprite_) {
        Rect px = sprite_.pixelRect();
        texW = static_cast<float>(std::max(1, sprite_.texture->width()));
        texH = static_cast<float>(std::max(1, sprite_.texture->height()));
        // Pixels become fractions of the whole texture: x 64 and width 64 in a 256 wide texture
        // give 0.25 and 0.25.
        uv = {px.x / texW, px.y / texH, px.width / texW, px.height / texH};
    }
    Mapper m{transform(), r, uv, c};

    if (type_ == Type::Sliced && sprite_) {
        float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
        float bl = border[0] / k, bb = border[1] / k, br = border[2] / k, bt = border[3] / k;
        // A rectangle smaller than its borders shrinks them proportionally.
        if (bl + br > r.width && bl + br > 0) {
            // Borders of 30 and 10 in a width of 20 get s = 0.5 and become 15 and 5, leaving no
            // middle column.
            float s = r.width / (bl + br);
            bl *= s;
            br *= s;
        }
        if (bb + bt > r.height && bb + bt > 0) {
            float s = r.height / (bb + bt);
            bb *= s;
            bt *= s;
        }
        Rect spx = sprite_.pixelRect();
        // Positions use the scaled borders while the texture cuts below use the original pixels,
        // so a shrunken corner still shows its whole picture. A 16 pixel border on a 64 pixel
        // sprite cuts at 0.25.
        float xs[4] = {0, bl / r.width, 1 - br / r.width, 1};
        float ys[4] = {0, bb / r.height, 1 - bt / r.height, 1};
        float us[4] = {0, border[0] / spx.width, 1 - border[2] / spx.width, 1};
        float vs[4] = {0, border[1] / spx.height, 1 - border[3] / spx.height, 1};
        // Strips without width or height are skipped, so with zero borders only the middle quad
        // remains.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    Quad(out, m, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
        return;
    }

    // A full fill needs no cropping or fan, whatever the method. A Sliced image without a sprite
    // also ends here.
    if (type_ != Type::Filled || fillAmount_ >= 1.0f) {
        Quad(out, m, 0, 0, 1, 1, 0, 0, 1, 1);
        return;
    }
    float f = fillAmount_;
    if (f <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Position and texture are cut alike, so the picture is cropped, not squeezed: f = 0.3
            // from the right shows 0.7 to 1 of both.
            if (fillOrigin == Right)
                Quad(out, m, 1 - f, 0, 1, 1, 1 - f, 0, 1, 1);
            else
                Quad(out, m, 0, 0, f, 1, 0, 0, f, 1);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == Top)
                Quad(out, m, 0, 1 - f, 1, 1, 0, 1 - f, 1, 1);
            else
                Quad(out, m, 0, 0, 1, f, 0, 0, 1, f);
            return;
        case FillMethod::Radial360: {
            // A fan from the centre, sweeping from the origin's side; corners are kept as vertices.
            const float start[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
            float a0 = start[std::clamp(fillOrigin, 0, 3)];
            float dir = fillClockwise ? -1.0f : 1.0f;
            float sweep = 2 * Mathf::PI * f;
            float aspect = r.height / r.width;
            float cornerAngles[4];
            for (int i = 0; i < 4; ++i) {
                float cx = (i == 0 || i == 3) ? 1.0f : -1.0f, cy = (i < 2) ? 1.0f : -1.0f;
                // Scaling by aspect gives the corner's true angle in the real rectangle, matching
                // BoundaryPoint.
                cornerAngles[i] = std::atan2(cy * aspect, cx);
            }
            // At most six entries are used: the start, four corners and the end.
            float steps[8];
            int n = 0;
            steps[n++] = 0;
            for (float ca : cornerAngles) {
                // Distance along the sweep from the start to this corner, in (0, sweep).
                float d = std::fmod((ca - a0) * dir + 4 * Mathf::PI, 2 * Mathf::PI);
                // Corners on either end of the sweep are dropped to avoid empty triangles. For a
                // square filled 0.25 clockwise from the bottom, the sweep is PI/2 and only the
                // bottom left corner, at PI/4, is kept, giving two triangles.
                if (d > 1e-5f && d < sweep - 1e-5f) steps[n++] = d;
            }
            steps[n++] = sweep;
            // Corners were collected in a fixed order; the fan below needs neighbours along the
            // sweep.
            std::sort(steps, steps + n);
            Vertex centre = m.At(0.5f, 0.5f);
            for (int i = 0; i + 1 < n; ++i) {
                Vector2 p = BoundaryPoint(a0 + dir * steps[i], aspect);
                Vector2 q = BoundaryPoint(a0 + dir * steps[i + 1], aspect);
                out.push_back(centre);
                out.push_back(m.At(p.x, p.y));
                out.push_back(m.At(q.x, q.y));
            }
            return;
        }
    }
}

void UiImage::Draw(UiDrawContext& ctx, float groupAlpha) {
    // BuildMesh clears the list first, so nothing from the previously drawn graphic remains.
    BuildMesh(ctx.vertices, groupAlpha);
    if (!ctx.vertices.empty()) ctx.DrawTriangles(sprite_.texture.get(), ctx.vertices);
}

}  // namespace engine
