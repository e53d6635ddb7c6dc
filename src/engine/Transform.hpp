#pragma once

#include "engine/HitEpoch.hpp"
#include "engine/Matrix2D.hpp"
#include "engine/Vector2.hpp"
#include "engine/Vector3.hpp"

namespace pv {

class Animator;
class GameObject;

// Where an object sits relative to its parent. World values are computed through the parent chain on
// demand: trees are shallow and most objects are read far less often than they move.
class Transform {
public:
    Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const Transform* Parent() const { return _parent; }

    Vector3 LocalPosition() const {
        Settle();
        return _localPosition;
    }
    void SetLocalPosition(Vector3 p) {
        Settle();
        HitEpoch::Bump();
        _localPosition = p;
    }
    // Moves in the plane and keeps the depth.
    void SetLocalXY(Vector2 p) {
        Settle();
        HitEpoch::Bump();
        _localPosition.x = p.x, _localPosition.y = p.y;
    }
    Vector2 LocalScale() const {
        Settle();
        return _localScale;
    }
    void SetLocalScale(Vector2 s) {
        Settle();
        HitEpoch::Bump();
        _localScale = s;
    }
    // Degrees about z, counter-clockwise.
    float LocalRotation() const {
        Settle();
        return _localRotation;
    }
    void SetLocalRotation(float degrees) {
        Settle();
        HitEpoch::Bump();
        _localRotation = degrees;
    }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    void SetXY(Vector2 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the scales up the chain; exact unless a rotated parent scales unevenly.
    Vector2 LossyScale() const;

    Matrix2D LocalMatrix() const {
        Settle();
        return Matrix2D::Trs(_localPosition.XY(), _localRotation, _localScale);
    }
    Matrix2D LocalToWorld() const;
    Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().TransformPoint(local); }
    // A world point in this object's local plane; the point itself when the object has zero scale.
    Vector2 InverseTransformPoint(Vector2 world) const;

private:
    friend class Animator;
    friend class World;

    // A pose that an animator has played and not yet written is written before the transform is read
    // or written, so nothing can tell it came late, and one that nothing reads (most of them, in a
    // headless game) costs nothing.
    void Settle() const {
        if (_pose) WritePendingPose();
    }
    void WritePendingPose() const;
    // The depth in the world: the local depths up the chain, summed from here up.
    float WorldZ() const;

    Transform* _parent = nullptr;
    Animator* _pose = nullptr;
    Vector3 _localPosition;
    Vector2 _localScale = Vector2::One();
    float _localRotation = 0.0f;
};

}  // namespace pv
