/*
 * Draws the x and y offsets separately, so the points fall within a square, and appends them:
 * whatever the vector already held stays.
 */
#include "enemies/movement/WaypointPath.h"

#include "platform/Random.h"

void WaypointPath::Generate(std::vector<engine::Vector3>& into, engine::Vector3 centre, float minOffset,
                            float maxOffset) {
    for (int i = 0; i < kCount; ++i) {
        float a = engine::Random::Range(minOffset, maxOffset);
        float b = engine::Random::Range(minOffset, maxOffset);
        into.push_back({centre.x + a, centre.y + b, 0});
    }
}
