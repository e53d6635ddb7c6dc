/*
 * The three-component counterpart of Vector2, in which depth takes part in the arithmetic,
 * comparison, length and stepping just as x and y do.
 */
#pragma once

#include <cmath>

#include "engine/Vector2.hpp"

namespace pv {

// A position with depth: x and y in world units, z only orders objects front to back.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // Leaving z out puts the value at depth 0; it does not keep the depth of whatever it is later
    // assigned to.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit so that a 2D value never silently drops or zeroes a depth.
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vector2 XY() const { return {x, y}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector3&) const = default;

    // Depth counts here: (3, 4, 12) has length 13, while its XY() has length 5. Go through XY()
    // for a distance in the plane.
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float len = Length();
        // The same 1e-12 cutoff as in Vector2: anything shorter gives the zero vector instead of
        // NaN.
        return len > 1e-12f ? *this / len : Vector3();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(Vector3 a, Vector3 b) { return (b - a).Length(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // With t held to 0..1, z stays between the two depths as well, apart from rounding.
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float len = d.Length();
        // One maxDelta is shared by all three axes, so a large gap in depth slows the movement in
        // x and y. From (0, 0, 0) to (2, 3, 6) the length is 7, and a maxDelta of 3.5 gives (1,
        // 1.5, 3).
        if (len <= maxDelta || len == 0.0f) return target;
        return current + d * (maxDelta / len);
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace pv
