#pragma once
// Game clock. Driven by the app loop from the real clock, or by hand (tests, --fixed-dt).
#include <cstdint>

namespace engine {

class Time {
public:
    static float time;                 // scaled seconds since start
    static float deltaTime;            // scaled seconds of this frame (fixedDeltaTime inside a physics step)
    static float fixedDeltaTime;       // physics step length
    static float timeScale;
    static float unscaledTime;
    static float unscaledDeltaTime;
    static float realtimeSinceStartup;
    static int frameCount;
    static float fixedTime;            // scaled time of the current physics step
    static float maximumDeltaTime;     // a longer frame is clamped to this (at most a few steps per frame)
    static bool inFixedStep;

    // Back to a fresh clock (new app, new test).
    static void Reset();
};

}  // namespace engine
