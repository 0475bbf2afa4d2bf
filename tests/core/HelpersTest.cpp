/*
 * Checks two small maths helpers, Bezier curves and interpolation that does not depend on the
 * frame rate. The curves get everything through their arguments, while the interpolation also
 * reads the shared Time::deltaTime, so each of its tests sets that before the first call.
 */
#include <gtest/gtest.h>

#include "core/BezierCurve.h"
#include "core/FRILerp.h"
#include "platform/Time.h"

using engine::Quaternion;
using engine::Vector3;

TEST(BezierCurveTest, EndsAndMidpoints) {
    Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 0}, p3{4, 0, 1};
    EXPECT_EQ(BezierCurve::QuadraticBezier(p0, p1, p2, 0), p0);
    EXPECT_EQ(BezierCurve::QuadraticBezier(p0, p1, p2, 1), p2);
    EXPECT_EQ(BezierCurve::CubicBezier(p0, p1, p2, p3, 0), p0);
    EXPECT_EQ(BezierCurve::CubicBezier(p0, p1, p2, p3, 1), p3);
    EXPECT_EQ(BezierCurve::LinearBezier(p0, p3, 0.25f), (Vector3{1, 0, 0.25f}));
    // Quadratic midpoint: (p0 + 2 p1 + p2) / 4.
    Vector3 q = BezierCurve::QuadraticBezier(p0, p1, p2, 0.5f);
    EXPECT_FLOAT_EQ(q.x, 1.25f);
    EXPECT_FLOAT_EQ(q.y, 1.5f);
    // Cubic midpoint: (p0 + 3 p1 + 3 p2 + p3) / 8.
    Vector3 c = BezierCurve::CubicBezier(p0, p1, p2, p3, 0.5f);
    EXPECT_FLOAT_EQ(c.x, 2.0f);
    EXPECT_FLOAT_EQ(c.y, 1.5f);
    EXPECT_FLOAT_EQ(c.z, 0.125f);
}

TEST(FRILerpTest, FactorFollowsFrameTimeAndSpeed) {
    engine::Time::deltaTime = 1.0f / 60.0f;
    struct Case {
        float speed;
        float expected;  // Lerp(0, 10, speed)
    };
    // The factor is 1 - exp(-speed * deltaTime). Speed 6 at 1/60 s gives an exponent of -0.1 and a
    // factor of about 0.095, so about 0.95 on the way to 10. Speed -5 would give a factor below 0,
    // which the clamped form holds at 0.
    for (Case c : {Case{0.0f, 0.0f}, Case{1e6f, 10.0f}, Case{6.0f, 10.0f * (1.0f - std::exp(-0.1f))}, Case{-5.0f, 0.0f}})
        EXPECT_NEAR(FRILerp::Lerp(0.0f, 10.0f, c.speed), c.expected, 1e-4) << c.speed;
    // Unclamped with a negative speed moves away from the target.
    EXPECT_LT(FRILerp::LerpUnclamped(0.0f, 10.0f, -5.0f), 0.0f);
    EXPECT_LT(FRILerp::LerpUnclamped(Vector3{0, 0, 0}, Vector3{10, 0, 0}, -5.0f).x, 0.0f);
    EXPECT_EQ(FRILerp::Lerp(Vector3{1, 1, 0}, Vector3{5, 5, 0}, 0.0f), (Vector3{1, 1, 0}));
}

TEST(FRILerpTest, SameSpeedWhateverTheFrameRate) {
    // Two frames of 1/120 s bring the value as close as one frame of 1/60 s.
    engine::Time::deltaTime = 1.0f / 60.0f;
    float one = FRILerp::Lerp(0.0f, 1.0f, 3.0f);
    engine::Time::deltaTime = 1.0f / 120.0f;
    // The exponents add up: 3/60 is 0.05, and two steps of 3/120 are 0.025 each. Both ways leave
    // exp(-0.05), about 0.951, of the distance and reach about 0.049.
    float two = FRILerp::Lerp(FRILerp::Lerp(0.0f, 1.0f, 3.0f), 1.0f, 3.0f);
    EXPECT_NEAR(one, two, 1e-5);
}

TEST(FRILerpTest, SlerpAndRotationForms) {
    engine::Time::deltaTime = 1.0f / 60.0f;
    // A speed this high makes the factor practically 1, so the result lands on the target.
    Vector3 v = FRILerp::Slerp(Vector3{1, 0, 0}, Vector3{0, 1, 0}, 1e6f);
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_NEAR(v.y, 1, 1e-4);
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 0, 90);
    Quaternion q = FRILerp::Lerp(a, b, 1e6f);
    EXPECT_NEAR(q.eulerAngles().z, 90, 1e-2);
    EXPECT_EQ(FRILerp::Lerp(a, b, 0.0f), a);
}
