/*
 * Tests points against a box and finds the upright rectangle around it, both under the matrix the
 * caller passes. The point test brings the point into the box's local space, while the bounds take
 * the corners out through the matrix.
 */
#include "engine/BoxCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/HitEpoch.hpp"
#include "engine/Log.hpp"

namespace pv {

void BoxCollider2D::SetSize(Vector2 size) {
    // A size of (-2, NaN) becomes (2, 0). Zero is kept without a warning, and such a box contains
    // no point.
    auto fix = [](float v) { return std::isfinite(v) ? std::fabs(v) : 0.0f; };
    Vector2 fixed{fix(size.x), fix(size.y)};
    if (!(fixed == size)) {
        Log::Warning("[Physics] Box size (" + std::to_string(size.x) + ", " + std::to_string(size.y) +
                     ") on '" + GetGameObject().Name() + "' is not a positive size; using (" +
                     std::to_string(fixed.x) + ", " + std::to_string(fixed.y) + ")");
    }
    _size = fixed;
    HitEpoch::Bump();
}

bool BoxCollider2D::OverlapPoint(Vector2 world, const Matrix2D& localToWorld) const {
    if (!(_size.x > 0.0f && _size.y > 0.0f)) return false;
    Matrix2D inverse;
    if (!localToWorld.TryInverse(inverse)) return false;  // scaled flat: nothing to touch
    Vector2 p = inverse.TransformPoint(world) - Offset();
    // A little slack so a point on an edge stays inside after the round trip through the inverse.
    const float slackX = 1e-5f * std::max(1.0f, _size.x), slackY = 1e-5f * std::max(1.0f, _size.y);
    return std::fabs(p.x) <= _size.x * 0.5f + slackX && std::fabs(p.y) <= _size.y * 0.5f + slackY;
}

Rect BoxCollider2D::Bounds(const Matrix2D& localToWorld) const {
    Vector2 h = _size * 0.5f, o = Offset();
    Vector2 corners[4] = {o + Vector2(-h.x, -h.y), o + Vector2(h.x, -h.y), o + Vector2(h.x, h.y),
                          o + Vector2(-h.x, h.y)};
    // All four corners are needed because a rotation can make any of them the extreme: a 2 by 2
    // box turned 45 degrees has bounds about 2.83 wide.
    Vector2 lo = localToWorld.TransformPoint(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vector2 p = localToWorld.TransformPoint(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace pv
