#pragma once
// Small helpers on the main camera.
#include "platform/Math.h"

class GameUtils {
public:
    // Half the width and half the height of the main camera's view, in world units; zero without a camera.
    static engine::Vector2 GetScreenWorldSize();
};
