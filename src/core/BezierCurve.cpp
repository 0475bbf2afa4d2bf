/*
 * Each curve is built from weighted averages of points, with t = 0 giving the first point and t =
 * 1 the last.
 */
#include "core/BezierCurve.h"

using engine::Vector3;

Vector3 BezierCurve::LinearBezier(Vector3 start, Vector3 end, float t) {
    float u = 1.0f - t;
    return end * t + start * u;
}

Vector3 BezierCurve::QuadraticBezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    // de Casteljau
    float u = 1.0f - t;
    return (p0 * u + p1 * t) * u + (p1 * u + p2 * t) * t;
}

Vector3 BezierCurve::CubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    // t is not clamped, so values outside 0 to 1 extrapolate.
    float u = 1.0f - t;
    return QuadraticBezier(p0, p1, p2, t) * u + QuadraticBezier(p1, p2, p3, t) * t;
}
