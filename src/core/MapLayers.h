#pragma once
// Physics layers the run's maps use. Named once so masks can be built by name.
#include "platform/physics/LayerMask.h"

namespace MapLayers {
constexpr int kGround = 8;  // level geometry, solid and one-way
constexpr int kPlayer = 9;  // the character's body

inline void EnsureNames() {
    if (engine::LayerMask::LayerToName(kGround).empty()) engine::LayerMask::SetLayerName(kGround, "Ground");
    if (engine::LayerMask::LayerToName(kPlayer).empty()) engine::LayerMask::SetLayerName(kPlayer, "Player");
}
}  // namespace MapLayers
