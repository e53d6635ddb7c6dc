/*
 * Computes world values by walking up the parent chain and stores world assignments as local
 * values relative to the parent. Nothing is cached, so each world read costs one step per
 * ancestor. A pending animator pose is settled before any local field is used.
 */
#include "engine/Transform.hpp"

#include "engine/Animator.hpp"

namespace pv {

// Reached through Settle(), which has checked that _pose is set.
void Transform::WritePendingPose() const { _pose->WritePose(); }

Matrix2D Transform::LocalToWorld() const {
    Matrix2D m = LocalMatrix();
    // The parent's matrix goes on the left, so a point passes through the innermost transform
    // first.
    for (const Transform* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
    return m;
}

float Transform::WorldZ() const {
    // Needed because the field is read directly below; the ancestors settle inside
    // LocalPosition().
    Settle();
    float z = _localPosition.z;
    for (const Transform* p = _parent; p; p = p->_parent) z += p->LocalPosition().z;
    return z;
}

Vector3 Transform::Position() const {
    const float z = WorldZ();
    Vector2 xy = _parent ? _parent->LocalToWorld().TransformPoint(_localPosition.XY()) : _localPosition.XY();
    return Vector3(xy, z);
}

void Transform::SetPosition(Vector3 world) {
    Settle();
    // Bumped here too, since the depth is stored directly and SetXY stores nothing when the parent
    // has no inverse.
    HitEpoch::Bump();
    // Only the parent's depth: its plane position comes with the matrix below.
    float parentZ = _parent ? _parent->WorldZ() : 0.0f;
    SetXY(world.XY());
    _localPosition.z = world.z - parentZ;
}

void Transform::SetXY(Vector2 world) {
    if (!_parent) {
        SetLocalXY(world);
        return;
    }
    // A parent scaled to zero (a pop-in animation's first frame) has no inverse: keep the local value.
    Matrix2D inv;
    if (_parent->LocalToWorld().TryInverse(inv)) SetLocalXY(inv.TransformPoint(world));
}

float Transform::Rotation() const {
    float r = LocalRotation();
    for (const Transform* p = _parent; p; p = p->_parent) r += p->LocalRotation();
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    Settle();
    HitEpoch::Bump();
    // With the parent at 30 degrees, a world rotation of 90 is stored as 60.
    _localRotation = worldDegrees - (_parent ? _parent->Rotation() : 0.0f);
}

Vector2 Transform::LossyScale() const {
    Vector2 s = LocalScale();
    for (const Transform* p = _parent; p; p = p->_parent) s = Vector2::Scale(s, p->LocalScale());
    return s;
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Matrix2D inv;
    return LocalToWorld().TryInverse(inv) ? inv.TransformPoint(world) : world;
}

}  // namespace pv
