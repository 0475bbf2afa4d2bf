/*
 * Tests a circle against the rectangles and, if it overlaps one, walks it along a line to the
 * first clear point.
 */
#include "core/ScreenKeepOut.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;

// Clamping gives the rectangle's nearest point; at exactly the radius, touching counts as clear.
bool ScreenKeepOut::Clear(Vector2 c, float radius) const {
    for (const engine::Rect& r : rects) {
        const float dx = c.x - std::clamp(c.x, r.x, r.xMax());
        const float dy = c.y - std::clamp(c.y, r.y, r.yMax());
        if (dx * dx + dy * dy < radius * radius) return false;
    }
    return true;
}

Vector2 ScreenKeepOut::SlideClear(Vector2 from, Vector2 towards, float radius) const {
    if (Clear(from, radius)) return from;
    const Vector2 d = towards - from;
    const float length = d.magnitude();
    if (length < 1) return towards;
    // Steps of a few pixels: the rectangles are tens of pixels across at the least.
    const int steps = std::max(1, static_cast<int>(length / 4));
    // A length of 10 gives 2 steps of 5.
    for (int i = 1; i <= steps; ++i) {
        const Vector2 p = from + d * (static_cast<float>(i) / static_cast<float>(steps));
        if (Clear(p, radius)) return p;
    }
    // With no clear point, the target is returned even if covered.
    return towards;
}
