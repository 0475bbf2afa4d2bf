/*
 * Lays a label's text out in whole screen pixels and draws it at its rectangle's place. Draw
 * measures the transformed axes to get the scale, has StyleAt convert canvas units to pixels, and
 * rebuilds the kept layout only when the resulting Shape or the string differs from the last
 * build. PreferredSize uses the same conversion at scale 1 with a temporary layout, so measuring
 * leaves the kept one alone.
 */
#include "platform/ui/UiText.h"

#include <cmath>

#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

namespace engine {
namespace {
// Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, giving
// column 7 % 3 = 1 and row 7 / 3 = 2.
void Split(TextAnchor a, TextAlignH& h, TextAlignV& v) {
    int i = static_cast<int>(a);
    h = static_cast<TextAlignH>(i % 3);
    v = static_cast<TextAlignV>(i / 3);
}
int Pixels(float canvasUnits, float k) {
    return static_cast<int>(std::lround(canvasUnits * k));
}
}  // namespace

TextStyle UiText::StyleAt(float k) const {
    TextStyle s;
    s.font = font;
    s.size = std::clamp(Pixels(fontSize, k), Font::kMinSize, Font::kMaxSize);
    // Runs are drawn opaque and faded by the tint, so an alpha tween never lays the text out again.
    s.color = {color().r, color().g, color().b, 1};
    // A wanted rim never rounds away: 0.3 pixels still gives 1.
    s.outline = outlineWidth > 0 ? std::max(1, Pixels(outlineWidth, k)) : 0;
    s.outlineColor = outlineColor;
    Split(alignment, s.alignH, s.alignV);
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    return s;
}

Vector2 UiText::PreferredSize(float maxWidth) const {
    if (text_.empty()) return {};
    // Measured at the reference scale (one pixel per canvas unit).
    TextStyle s = StyleAt(1.0f);
    s.wrap = maxWidth > 0;
    TextLayout l;
    l.Build(text_, s, {maxWidth > 0 ? maxWidth : 0, 0});
    return l.size();
}

void UiText::Draw(UiDrawContext& ctx, float groupAlpha) {
    if (text_.empty()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor(groupAlpha);
    if (c.a <= 0) return;
    Rect r = rt->rect();
    const Transform* t = transform();
    Vector3 ax = t->TransformVector({1, 0, 0});
    Vector3 ay = t->TransformVector({0, 1, 0});
    float kx = ax.magnitude(), ky = ay.magnitude();
    if (kx <= 0 || ky <= 0) return;

    TextStyle style = StyleAt(ky);
    // The box is compared in whole pixels, so a width moving from 200.2 to 200.4 stays 200 and
    // causes no rebuild.
    Shape want{style.size,
               style.outline,
               style.color,
               outlineColor,
               alignment,
               wrap,
               richText,
               lineSpacing,
               static_cast<int>(std::lround(r.width * kx)),
               static_cast<int>(std::lround(r.height * ky)),
               font.get()};
    if (!(want == built_) || builtText_ != text_) {
        layout_.Build(text_, style, {static_cast<float>(want.boxW), static_cast<float>(want.boxH)});
        built_ = want;
        builtText_ = text_;
    }
    Vector2 topLeft = rt->LocalToScreen({r.x, r.yMax()});
    float rotation = std::atan2(ax.y, ax.x) * Mathf::Rad2Deg;
    layout_.DrawAt(*ctx.renderer, {0, 0}, topLeft, 1.0f, rotation, {tint().r, tint().g, tint().b, c.a});
}

}  // namespace engine
