#pragma once
// One finger on the screen (or the mouse standing in for one on desktop).
#include <cstdint>

#include "platform/Math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // 0, 1, 2... for fingers (the lowest free number when a finger lands), Input::kMouseFingerId for the
    // mouse.
    int fingerId = 0;
    // Screen pixels, origin bottom-left (the camera's screen convention).
    Vector2 position;
    // Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    Vector2 startPosition;
    TouchPhase phase = TouchPhase::Began;
    // Seconds (unscaled) since the finger landed.
    float duration = 0;
};

}  // namespace engine
