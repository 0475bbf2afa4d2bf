#pragma once
// The parts of the screen the heads-up layer covers (bars, counters, the gun frame, the pause button,
// the touch controls), in pixels of the game view, origin bottom-left. Markers drawn in the world for
// the player to see (the arrows at the view's edge, the gate's marker) keep out of them.
#include <vector>

#include "platform/Math.h"

class ScreenKeepOut {
public:
    std::vector<engine::Rect> rects;

    // Whether a circle stays off every rectangle.
    bool Clear(engine::Vector2 centre, float radius) const;
    // The first point from `from` towards `towards` whose circle is clear; `towards` itself when the
    // whole way is covered (the view's middle holds no heads-up part).
    engine::Vector2 SlideClear(engine::Vector2 from, engine::Vector2 towards, float radius) const;
};
