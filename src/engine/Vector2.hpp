/*
 * Plain value arithmetic on float pairs, where the compound operators go through the binary ones
 * and the interpolation and stepping helpers are built from both.
 */
#pragma once

#include <cmath>

namespace pv {

// A point or direction in world units.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    // Exact comparison: callers that need a tolerance say so.
    constexpr bool operator==(const Vector2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // The zero vector stays zero instead of becoming NaN.
    Vector2 Normalized() const {
        float len = Length();
        // Lengths up to 1e-12 count as zero, which keeps the division away from 0 / 0 and from
        // tiny, meaningless directions.
        return len > 1e-12f ? *this / len : Zero();
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (b - a).Length(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not limited, so it can overshoot: from (0, 0) to (2, 4), t = 1.5 gives (3, 6). At t = 1
    // rounding may leave the result a hair off b.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamps t to 0..1 first; a NaN fails both comparisons and passes through into the result.
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    // Steps from `current` toward `target` by at most `maxDelta`, landing exactly on the target.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float len = d.Length();
        // Returning the target itself avoids rounding on arrival, and the zero test prevents a
        // division by zero when maxDelta is negative. Otherwise the step is scaled: from (0, 0) to
        // (3, 4) with maxDelta 2, the factor is 2 / 5 and the result (1.2, 1.6).
        if (len <= maxDelta || len == 0.0f) return target;
        return current + d * (maxDelta / len);
    }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace pv
