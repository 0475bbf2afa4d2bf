#pragma once
// Bézier curve evaluation; the rig bends limbs with these.
#include "platform/Math.h"

class BezierCurve {
public:
    static engine::Vector3 LinearBezier(engine::Vector3 start, engine::Vector3 end, float t);
    static engine::Vector3 QuadraticBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t);
    static engine::Vector3 CubicBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                       engine::Vector3 p3, float t);
};
