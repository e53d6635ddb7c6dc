#pragma once

#include "engine/Component.hpp"
#include "engine/Matrix2D.hpp"
#include "engine/Rect.hpp"
#include "engine/Vector2.hpp"

namespace pv {

// A tap area in the object's local plane. Point queries and touches hit it while it is enabled and
// its object is active.
class Collider2D : public Component {
public:
    ~Collider2D() override;
    // Subclasses that override it call it first.
    void Awake() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // The shape's centre in local units.
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    // Enabled, not destroyed, and on an active object.
    bool IsLive() const;

    // Whether the world point is inside, edges included.
    bool OverlapPoint(Vector2 world) const;
    // The same with the object's local-to-world map already known.
    virtual bool OverlapPoint(Vector2 world, const Matrix2D& localToWorld) const = 0;
    // The smallest world rectangle around the shape.
    Rect Bounds() const;
    virtual Rect Bounds(const Matrix2D& localToWorld) const = 0;

private:
    Vector2 _offset;
    const GameObject* _indexedOn = nullptr;
    bool _enabled = true;
};

}  // namespace pv
