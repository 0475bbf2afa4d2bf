/*
 * Maps progress t to an eased fraction with tweeny's curves, and gives each curve a printable
 * name. Both functions are plain switches with no shared state, so a new Ease value needs a case
 * in each.
 */
#include "platform/Ease.h"

#include <tweeny/easing.h>

#include <cmath>

namespace engine {

float EvaluateEase(Ease ease, float t) {
    // Progress outside 0 to 1 is held at the ends. Returning constants here makes the ends exact
    // whatever rounding a curve's formula has.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using namespace tweeny;
    // tweeny returns the type of the two end values, so they must be floats; ints would lose the
    // fraction. For t = 0.5, InQuad gives 0.25 and OutQuad 0.75.
    switch (ease) {
        case Ease::Linear: return easing::linear.run(t, 0.0f, 1.0f);
        case Ease::Default:
        case Ease::OutQuad: return easing::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InQuad: return easing::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return easing::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic: return easing::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return easing::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic: return easing::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine: return easing::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine: return easing::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine: return easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
        // Back and elastic curves leave the 0 to 1 range on the way, so callers must not count on
        // a bounded result.
        case Ease::InBack: return easing::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack: return easing::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack: return easing::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic: return easing::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic: return easing::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce: return easing::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce: return easing::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce: return easing::bounceInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo: return easing::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo: return easing::exponentialOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

// Returns string literals, so the caller frees nothing. Default keeps its own name although it
// shares OutQuad's curve.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Default: return "Default";
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
    }
    return "?";
}

}  // namespace engine
