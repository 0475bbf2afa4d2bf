#pragma once
// Screen shake and hit-stop: the fight's big moments (heavy hits, explosions, boss attacks, kills) felt
// through the view and the clock. Both are looks: the shake moves only the camera's drawn place, and a
// hit-stop holds the clock a few hundredths of a second. A player turns shake off with the preference
// "shake" (int, 1 on, 0 off, default 1); headless runs have neither unless asked (--shake), so bot runs
// and screenshots stay repeatable.
#include "platform/Math.h"

class CameraShake {
public:
    // Adds to the shake, 0..1 (0.3 a heavy hit, 0.6 an explosion, 1 a boss slam); it fades by itself.
    static void Add(float amount);
    // Holds the clock for `seconds` of real time (a kill); nothing while paused or already held.
    static void HitStop(float seconds);
    // Whether shake is on: the preference, and for a headless run the flag.
    static bool Enabled();
    static bool HitStopEnabled();
    // A headless run asked for shake and hit-stop (--shake).
    static bool headlessAllowed;

    // The camera's offset now, world units; advances the fade by `dt` real seconds. Called once a frame.
    static engine::Vector2 Step(float dt);
    // Ends the hit-stop if one is running (frame update, real time).
    static void UpdateHitStop(float dt);
    static float trauma() { return trauma_; }
    static void Reset();

    static constexpr float kMaxOffset = 0.45f;  // world units at full shake
    static constexpr const char* kPrefKey = "shake";

private:
    static float trauma_;
    static float time_;
    static float stopLeft_;
    static float heldScale_;
    static bool held_;
};
