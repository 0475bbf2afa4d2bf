/*
 * Holds the storage of the shared clock values and puts them back to their starting values on
 * Reset. The defaults stand both in the definitions and in Reset, so change them together.
 */
#include "platform/Time.h"

namespace engine {

float Time::time = 0;
float Time::deltaTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::timeScale = 1;
float Time::unscaledTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::realtimeSinceStartup = 0;
int Time::frameCount = 0;
float Time::fixedTime = 0;
float Time::maximumDeltaTime = 0.1f;
bool Time::inFixedStep = false;

void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = realtimeSinceStartup = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    frameCount = 0;
    maximumDeltaTime = 0.1f;
    inFixedStep = false;
}

}  // namespace engine
