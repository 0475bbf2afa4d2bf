#pragma once
// The five random waypoints that the hovering and flying enemies glide between.
#include <vector>

#include "platform/Math.h"

namespace WaypointPath {
constexpr int kCount = 5;

// Adds kCount points (x + a, y + b, 0) around centre, a and b each random in [minOffset, maxOffset].
void Generate(std::vector<engine::Vector3>& into, engine::Vector3 centre, float minOffset, float maxOffset);
}  // namespace WaypointPath
