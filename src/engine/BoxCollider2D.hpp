#pragma once

#include "engine/Collider2D.hpp"

namespace pv {

// A rectangle of the local plane: it turns, scales and shears with the object.
class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    // A negative side is logged and made positive.
    void SetSize(Vector2 size);

    using Collider2D::Bounds;
    using Collider2D::OverlapPoint;
    bool OverlapPoint(Vector2 world, const Matrix2D& localToWorld) const override;
    Rect Bounds(const Matrix2D& localToWorld) const override;

private:
    Vector2 _size = Vector2::One();
};

}  // namespace pv
