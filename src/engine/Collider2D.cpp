/*
 * Holds what the collider shapes share: the entry in the object's slots, the offset and the live
 * test. The overloads without a matrix fetch the object's current map and pass it to the shape's
 * own version.
 */
#include "engine/Collider2D.hpp"

#include "engine/ComponentIndex.hpp"
#include "engine/GameObject.hpp"
#include "engine/HitEpoch.hpp"
#include "engine/Transform.hpp"

namespace pv {

Collider2D::~Collider2D() {
    if (_indexedOn) ComponentIndex::Remove(_indexedOn, this);
    // Queries may still hold it.
    HitEpoch::Bump();
}

void Collider2D::Awake() {
    // Kept for the destructor, which removes the entry under the same object.
    _indexedOn = &GetGameObject();
    ComponentIndex::Add(_indexedOn, this);
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    HitEpoch::Bump();
}

bool Collider2D::IsLive() const { return _enabled && !IsDestroyed() && GetGameObject().ActiveInHierarchy(); }

bool Collider2D::OverlapPoint(Vector2 world) const {
    return OverlapPoint(world, GetTransform().LocalToWorld());
}

Rect Collider2D::Bounds() const { return Bounds(GetTransform().LocalToWorld()); }

}  // namespace pv
