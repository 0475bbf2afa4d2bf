#pragma once
// Small helpers on the main camera.
#include "platform/Math.h"

class GameUtils {
public:
    // Half the width and half the height of the main camera's view, in world units; zero without a camera.
    static engine::Vector2 GetScreenWorldSize();
    // Half the height of the play space the run's maps are made for (one screen of an unzoomed view): the
    // border and the bullets' reach keep to it whatever the camera shows.
    static constexpr float kPlayHalfHeight = 9;
    // Half the width and height of that play space at the screen's aspect; zero without a camera.
    static engine::Vector2 GetPlayWorldSize();
};
