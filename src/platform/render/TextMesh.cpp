/*
 * Draws text by laying it out at a whole pixel size and then scaling and turning that layout onto
 * the entity. Draw compares the current style with the built* fields and rebuilds only on a
 * difference, so moving, turning or fading the text reuses the layout. It also stores
 * unitsPerPixel_, from which bounds converts the layout's pixel size to world units.
 */
#include "platform/render/TextMesh.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"

namespace engine {

Rect TextMesh::bounds() const {
    Vector3 p = transform()->position();
    Vector3 s = transform()->lossyScale();
    float k = std::max(std::fabs(s.x), std::fabs(s.y));
    // Before the first layout, or from its last one: its pixel extent back in world units.
    Vector2 size = unitsPerPixel_ > 0 ? layout_.size() * unitsPerPixel_
                                      : Vector2{fontSize * 0.6f * static_cast<float>(text_.size()), fontSize};
    size = size * k;
    return {p.x - pivot.x * size.x, p.y - pivot.y * size.y, size.x, size.y};
}

void TextMesh::Draw(const RenderContext& ctx) {
    if (text_.empty()) return;
    // The text's own alpha goes into the tint and the layout is built opaque, so a fade does not
    // force a rebuild.
    Color tint = materialColor.WithAlpha(materialColor.a * color.a);
    if (tint.a <= 0) return;
    const float ppu = ctx.camera.pixelsPerUnit();
    int px = std::clamp(static_cast<int>(std::lround(fontSize * ppu)), Font::kMinSize, 256);
    int outline = static_cast<int>(std::lround(outlineWidth * ppu));
    Color opaque = color.WithAlpha(1);
    if (dirty_ || px != builtSize_ || outline != builtOutline_ || !(opaque == builtColor_) ||
        !(outlineColor == builtOutlineColor_) || alignment != builtAlign_ || richText != builtRich_) {
        TextStyle st;
        st.size = px;
        st.color = opaque;
        st.outline = outline;
        st.outlineColor = outlineColor;
        st.alignH = alignment;
        st.richText = richText;
        layout_.Build(text_, st, {0, 0});
        dirty_ = false;
        builtSize_ = px;
        builtOutline_ = outline;
        builtColor_ = opaque;
        builtOutlineColor_ = outlineColor;
        builtAlign_ = alignment;
        builtRich_ = richText;
    }
    unitsPerPixel_ = fontSize / static_cast<float>(px);
    const Rect& b = layout_.bounds();
    // Layout y runs down: the pivot's bottom is the layout's bottom edge.
    Vector2 anchor{b.x + pivot.x * b.width, b.y + (1 - pivot.y) * b.height};
    const Matrix4& m = transform()->localToWorldMatrix();
    Vector2 ax{m.m[0], m.m[1]};
    // Makes up for rounding and clamping of px: a wanted size of 400 pixels is laid out at 256 and
    // drawn at 1.5625 times that, before the entity's scale.
    float scale = ax.magnitude() * (fontSize * ppu) / static_cast<float>(px);
    float rotation = std::atan2(ax.y, ax.x) * Mathf::Rad2Deg;
    Vector3 at = ctx.camera.WorldToScreenPoint(m.GetPosition());
    layout_.DrawAt(ctx.renderer, anchor, {at.x, at.y}, scale, rotation, tint);
}

}  // namespace engine
