/*
 * Computes the longer operations on directions, rotations, hex colours and affine matrices, from
 * the operands alone and with no stored state. Angles enter and leave in degrees and become
 * radians for the trigonometry. Euler chains three AngleAxis turns, and eulerAngles undoes them in
 * the same convention. Both SlerpUnclamped versions hand over to LerpUnclamped where their own
 * division would break down, and near-zero lengths or determinants likewise get a fallback result.
 */
#include "platform/Math.h"

#include <cstdio>
#include <cstring>

namespace engine {

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float ma = a.magnitude(), mb = b.magnitude();
    // A vector with almost no length has no direction to turn, so the blend becomes a straight
    // line.
    if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / ma, nb = b / mb;
    float dot = std::clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of b's direction perpendicular to a; together with na it spans the plane of the
    // turn. From (2,0,0) to (0,4,0) at t = 0.5, theta is 45 degrees and the length 3, giving about
    // (2.12, 2.12, 0).
    Vector3 rel = nb - na * dot;
    float rm = rel.magnitude();
    Vector3 dir;
    if (rm < 1e-6f) {
        if (dot > 0) {
            dir = na;  // same direction
        } else {
            // Opposite: turn about any axis perpendicular to a (prefer the view axis for 2D).
            Vector3 axis = std::fabs(na.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
            // For a along +x this is +y, so the half turn passes through (0, 1, 0) at t = 0.5.
            Vector3 perp = Cross(axis, na).normalized();
            dir = na * std::cos(theta) + perp * std::sin(theta);
        }
    } else {
        rel = rel / rm;
        dir = na * std::cos(theta) + rel * std::sin(theta);
    }
    return dir * (ma + (mb - ma) * t);
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about z gives z and w of about 0.707 each.
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Rotation applied about z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(ex, {1, 0, 0});
    Quaternion qy = AngleAxis(ey, {0, 1, 0});
    Quaternion qz = AngleAxis(ez, {0, 0, 1});
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler() above (ZXY order), angles in [0, 360).
    Quaternion q = normalized();
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near 90 or -90 degrees the y and z turns share an axis and only their combination can
    // be read. z is set to 0 and y takes it all: Euler(90, 30, 10) reads back as about (90, 20,
    // 0).
    if (std::fabs(sinx) > 0.99999f) {
        ex = std::asin(sinx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinx);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float r) {
        float d = r * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A rounding error just below zero, such as -0.0001, would otherwise read as 359.9999.
        if (d >= 359.9995f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // Rotates v with two cross products instead of a matrix; this short form holds only for a unit
    // quaternion.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation, so b is negated on a negative dot product to take the
    // shorter way round.
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    return r.normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float d = Dot(a, b);
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(th) approaches 0, and the weights below divide by it.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float th = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

bool Color::Parse(const char* hex, Color& out) {
    if (!hex || hex[0] != '#') return false;
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so the six-digit form is opaque: "#ff8000" becomes 255, 128, 0, 255.
    // out is written only once every digit has passed.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = hex[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = Color::RGBA8(v[0], v[1], v[2], v[3]);
    return true;
}

// Scales first, then rotates, then moves. Each of the first three columns is a rotated axis times
// its scale, which needs q to be of unit length.
Matrix4 Matrix4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
    Matrix4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x; r.m[1] = (2 * (xy + wz)) * s.x; r.m[2] = (2 * (xz - wy)) * s.x; r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y; r.m[5] = (1 - 2 * (xx + zz)) * s.y; r.m[6] = (2 * (yz + wx)) * s.y; r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z; r.m[9] = (2 * (yz - wx)) * s.z; r.m[10] = (1 - 2 * (xx + yy)) * s.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float v = 0;
            // Column c of the product is this matrix applied to column c of o, so o acts on a
            // point first.
            for (int k = 0; k < 4; ++k) v += m[k * 4 + rr] * o.m[c * 4 + k];
            r.m[c * 4 + rr] = v;
        }
    return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::inverseAffine() const {
    // Invert the 3x3 part, then the translation.
    const float* a = m;
    float c00 = a[5] * a[10] - a[9] * a[6], c01 = a[8] * a[6] - a[4] * a[10], c02 = a[4] * a[9] - a[8] * a[5];
    float det = a[0] * c00 + a[1] * c01 + a[2] * c02;
    Matrix4 r;
    // A flattened matrix, such as one with a zero scale, has no inverse; r is still the identity
    // here.
    if (std::fabs(det) < 1e-12f) return r;
    float id = 1.0f / det;
    r.m[0] = c00 * id;
    r.m[4] = c01 * id;
    r.m[8] = c02 * id;
    r.m[1] = (a[9] * a[2] - a[1] * a[10]) * id;
    r.m[5] = (a[0] * a[10] - a[8] * a[2]) * id;
    r.m[9] = (a[8] * a[1] - a[0] * a[9]) * id;
    r.m[2] = (a[1] * a[6] - a[5] * a[2]) * id;
    r.m[6] = (a[4] * a[2] - a[0] * a[6]) * id;
    r.m[10] = (a[0] * a[5] - a[4] * a[1]) * id;
    Vector3 t{a[12], a[13], a[14]};
    // The inverse moves by minus the inverted 3x3 part applied to t: scale 2 with an x offset of 4
    // inverts to scale 0.5 with an offset of -2.
    Vector3 it = r.MultiplyVector(t);
    r.m[12] = -it.x; r.m[13] = -it.y; r.m[14] = -it.z;
    return r;
}

}  // namespace engine
