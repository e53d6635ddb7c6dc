/*
 * Tests points against a circle and gives its world bounds, both from the same mapped centre and
 * radius, so the two agree under uneven scale.
 */
#include "engine/CircleCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/HitEpoch.hpp"
#include "engine/Log.hpp"

namespace pv {

void CircleCollider2D::SetRadius(float radius) {
    // NaN and infinities become 0, while -2 becomes 2. NaN also differs from its replacement, so
    // it gets logged too.
    float fixed = std::isfinite(radius) ? std::fabs(radius) : 0.0f;
    if (fixed != radius) {
        Log::Warning("[Physics] Circle radius " + std::to_string(radius) + " on '" + GetGameObject().Name() +
                     "' is not a positive size; using " + std::to_string(fixed));
    }
    _radius = fixed;
    HitEpoch::Bump();
}

float CircleCollider2D::WorldRadius(const Matrix2D& m) const {
    // The lengths of the mapped local axes are the object's world scales, whatever the rotation.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    // Radius 0.5 under scales 2 and 3 gives 1.5.
    return _radius * std::max(sx, sy);
}

bool CircleCollider2D::OverlapPoint(Vector2 world, const Matrix2D& localToWorld) const {
    float r = WorldRadius(localToWorld);
    // Without this, the slack would let an empty circle be hit at its centre.
    if (!(r > 0.0f)) return false;
    // Absorbs rounding at the edge; it grows with radii above 1, as float error does.
    float slack = 1e-5f * std::max(1.0f, r);
    return (world - WorldCenter(localToWorld)).SqrLength() <= (r + slack) * (r + slack);
}

Rect CircleCollider2D::Bounds(const Matrix2D& localToWorld) const {
    Vector2 c = WorldCenter(localToWorld);
    float r = WorldRadius(localToWorld);
    return {c.x - r, c.y - r, 2.0f * r, 2.0f * r};
}

}  // namespace pv
