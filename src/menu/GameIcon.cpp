/*
 * Paints the icon in layers from back to front on a 256-unit layout scaled to the requested size,
 * and saves it as a PNG at kSize.
 */
#include "menu/GameIcon.h"

#include <vector>

#include "platform/render/Painter.h"

using engine::Color;
using engine::Painter;
using engine::Vector2;

namespace GameIcon {

engine::Image Paint(int size) {
    Painter p(size, size, 3);
    // Positions, radii and stroke widths are multiplied by k, so the proportions hold at other
    // sizes: at 128, k is 0.5 and the 240-unit tile is 120 pixels wide.
    const float k = static_cast<float>(size) / 256.0f;
    auto at = [k](float x, float y) { return Vector2{x * k, y * k}; };
    // The tile: night blue with a soft light behind the shard.
    p.FillRoundedRect({8 * k, 8 * k, 240 * k, 240 * k}, 52 * k,
                      engine::Paint::Linear(at(0, 8), at(0, 248), Color(0.16f, 0.18f, 0.36f, 1),
                                            Color(0.06f, 0.06f, 0.14f, 1)));
    p.FillCircle(at(128, 124), 92 * k, engine::Paint::Radial(at(128, 124), 92 * k, Color(0.45f, 0.8f, 1, 0.45f),
                                                              Color(0.45f, 0.8f, 1, 0)));
    // The shard's trail.
    p.StrokePolyline({at(186, 34), at(150, 80)}, 10 * k, Color(0.98f, 0.72f, 0.2f, 0.55f));
    p.StrokePolyline({at(206, 62), at(172, 104)}, 6 * k, Color(0.98f, 0.72f, 0.2f, 0.35f));
    // The shard: a cut crystal, light face left, deep face right.
    const std::vector<Vector2> outer{at(128, 40), at(190, 110), at(128, 220), at(66, 110)};
    p.FillPolygon(outer, Color(0.32f, 0.78f, 1, 1));
    // Covers the left half of the diamond; the right half keeps the blue laid down before it.
    p.FillPolygon({at(128, 40), at(128, 220), at(66, 110)}, Color(0.72f, 0.95f, 1, 1));
    // Partly transparent, so both lower facets darken and the left one still looks lighter.
    p.FillPolygon({at(66, 110), at(190, 110), at(128, 220)}, Color(0.1f, 0.4f, 0.75f, 0.55f));
    p.StrokePolyline({at(66, 110), at(190, 110)}, 4 * k, Color(1, 1, 1, 0.7f));
    p.FillCircle(at(104, 86), 7 * k, Color(1, 1, 1, 0.9f));
    // Runs before the sparks are painted, so they stay without an outline.
    p.OutlinePass(Color(0.05f, 0.04f, 0.1f, 1), 5 * k);
    // Gold sparks where it strikes.
    for (Vector2 s : {at(60, 200), at(196, 196), at(84, 226), at(176, 224)}) p.FillCircle(s, 6 * k, Color(0.98f, 0.78f, 0.3f, 1));
    return p.ToImage();
}

bool Write(const std::string& path, std::string* error) {
    return Paint(kSize).SavePNG(path, error);
}

}  // namespace GameIcon
