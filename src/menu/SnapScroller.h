#pragma once
// A snapping horizontal chooser: the scrollbar's value has one snap point per child of this element,
// evenly spaced from 0 to 1. While a finger (or the mouse) is down the value follows the drag; once let
// go, a value near a snap point creeps a tenth of the remaining way to it each frame.
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class Scrollbar;
}

class SnapScroller : public engine::Component {
public:
    static constexpr float kSnapReach = 0.1f;  // how near a snap point the value must be to be pulled in
    static constexpr float kSnapRate = 0.1f;   // fraction of the remaining distance per frame

    engine::ComponentRef<engine::Scrollbar> scrollbar_;
    float scrollPos = 0;
    std::vector<float> pos;

    void Update() override;
    // Snap points for this many children. A single child has the one point 0 (evenly spacing one point
    // would divide by zero).
    static void SnapPoints(int childCount, std::vector<float>& out);
};
