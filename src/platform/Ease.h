#pragma once
// Named easing curves. Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 exactly for every curve.

namespace engine {

enum class Ease {
    Default,  // out-quad, the curve used when a caller names none
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    InExpo,
    OutExpo,
};

float EvaluateEase(Ease ease, float t);
const char* EaseName(Ease ease);

}  // namespace engine
