#pragma once

#include "engine/Collider2D.hpp"

namespace pv {

// A circle that stays round: its radius grows with the larger of the object's two scales.
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return _radius; }
    // A negative radius is logged and made positive.
    void SetRadius(float radius);

    // The centre and radius in world units.
    Vector2 WorldCenter(const Matrix2D& localToWorld) const { return localToWorld.TransformPoint(Offset()); }
    float WorldRadius(const Matrix2D& localToWorld) const;

    using Collider2D::Bounds;
    using Collider2D::OverlapPoint;
    bool OverlapPoint(Vector2 world, const Matrix2D& localToWorld) const override;
    Rect Bounds(const Matrix2D& localToWorld) const override;

private:
    float _radius = 0.5f;
};

}  // namespace pv
