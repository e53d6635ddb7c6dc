#pragma once

#include <cmath>

#include "engine/Vector2.hpp"

namespace pv {

// A 2D affine map: [a c tx; b d ty]. Enough for translate, rotate and scale in the plane; depth is
// carried separately by the transform because nothing rotates out of the plane.
struct Matrix2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Matrix2D Identity() { return {}; }

    // Translate * rotate (degrees, counter-clockwise) * scale, the order a transform applies them.
    static Matrix2D Trs(Vector2 t, float degrees, Vector2 s) {
        float rad = degrees * 0.017453292519943295f;
        // Most objects are not turned: skip the trigonometry, with the very values it gives at ±0.
        float cs = 1.0f, sn = rad;
        if (degrees != 0.0f) cs = std::cos(rad), sn = std::sin(rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    constexpr Matrix2D operator*(const Matrix2D& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }

    constexpr Vector2 TransformPoint(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr Vector2 TransformVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }

    // False when the map collapses the plane (a zero scale somewhere up the tree); `out` is then untouched.
    bool TryInverse(Matrix2D& out) const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return false;
        float inv = 1.0f / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = (c * ty - d * tx) * inv;
        out.ty = (b * tx - a * ty) * inv;
        return true;
    }
};

}  // namespace pv
