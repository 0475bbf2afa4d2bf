#pragma once
// Turns a thick polyline into triangles: one strip along the points with mitred, bevelled or rounded
// corners, flat or round ends, widths and colours blended from the first point to the last, and an
// optional one-pixel soft edge. The strip never overlaps itself at ordinary corners, so translucent
// lines keep an even colour.
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

class PolylineMesher {
public:
    // Replaces `out` with a triangle list. pointColors (optional) has one colour per point.
    static void Build(const Vector2* points, int count, const LineStyle& style, const Color* pointColors,
                      std::vector<Vertex>& out);
};

}  // namespace engine
