/*
 * Copies one object's placement to another, either at once through the transform's setters or
 * gliding through a sequence of tweens. The gliding forms read the destination when they are
 * called, so later movement of the copied object is not followed. The remaining helpers read a
 * position, change some coordinates and write it back.
 */
#include "engine/TransformExtensions.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Sequence.hpp"
#include "engine/Transform.hpp"
#include "engine/Vector3Extensions.hpp"

namespace pv {
namespace {

// An empty owner falls back to the moving object's own lifetime, so the sequence is tied to one of
// the two.
Sequence& NewSequence(GameObject& source, LifetimeRef owner) {
    return Engine::Current().Tweens().CreateSequence(owner.HasOwner() ? owner : source.Life());
}

}  // namespace

void TransformExtensions::Set(Transform& source, const Transform& toCopy, Space space) {
    if (space == Space::World) {
        source.SetPosition(toCopy.Position());
        source.SetRotation(toCopy.Rotation());
    } else {
        source.SetLocalPosition(toCopy.LocalPosition());
        source.SetLocalRotation(toCopy.LocalRotation());
    }
    // Under differently scaled parents the sizes still differ: copying scale 1 from a child of a
    // parent scaled 2 onto a root object leaves that object half as large.
    source.SetLocalScale(toCopy.LocalScale());
}

Sequence& TransformExtensions::SetSmoothly(GameObject& source, const Transform& toCopy, float time,
                                           Space space, LifetimeRef owner) {
    const bool world = space == Space::World;
    Sequence& sequence = NewSequence(source, owner);
    sequence.Append(MoveTo(source, world ? toCopy.Position() : toCopy.LocalPosition(), time, space))
        .Join(RotateTo(source, world ? toCopy.Rotation() : toCopy.LocalRotation(), time, space))
        .Join(ScaleTo(source, toCopy.LocalScale(), time));
    return sequence;
}

void TransformExtensions::SetUI(Transform& source, const Transform& toCopy) {
    source.SetLocalXY(toCopy.LocalPosition().XY());
    // Unlike the position, the rotation is matched in the world: a copied 90 degrees under a
    // source parent turned by 30 becomes a local 60.
    source.SetRotation(toCopy.Rotation());
    source.SetLocalScale(toCopy.LocalScale());
}

Sequence& TransformExtensions::SetUISmoothly(GameObject& source, const Transform& toCopy, float time,
                                             LifetimeRef owner) {
    // MoveTo drives all three axes, so the source's present depth is supplied as the target's z;
    // the copied object's depth would otherwise be glided to.
    const Vector3 to = Vector3Extensions::With(toCopy.LocalPosition(), std::nullopt, std::nullopt,
                                               source.GetTransform().LocalPosition().z);
    Sequence& sequence = NewSequence(source, owner);
    sequence.Append(MoveTo(source, to, time, Space::Local))
        .Join(RotateTo(source, toCopy.Rotation(), time))
        .Join(ScaleTo(source, toCopy.LocalScale(), time));
    return sequence;
}

Transform& TransformExtensions::AddToPosition(Transform& source, float x, float y, float z) {
    // The offset is along the world's axes: under an unrotated parent scaled 2, adding 1 to x
    // changes the local x by 0.5. Under a parent scaled to zero only the depth changes.
    source.SetPosition(source.Position() + Vector3(x, y, z));
    return source;
}

Transform& TransformExtensions::AddToLocalPosition(Transform& source, float x, float y, float z) {
    // Here the offset is in the parent's units, so under a parent scaled 2 adding 1 moves the
    // object 2 in the world.
    source.SetLocalPosition(source.LocalPosition() + Vector3(x, y, z));
    return source;
}

Transform& TransformExtensions::SetPosition(Transform& source, std::optional<float> x, std::optional<float> y,
                                            std::optional<float> z) {
    // Pins world coordinates, so under a rotated parent changing x alone can alter both local x
    // and local y.
    source.SetPosition(Vector3Extensions::With(source.Position(), x, y, z));
    return source;
}

Transform& TransformExtensions::SetLocalPosition(Transform& source, std::optional<float> x,
                                                 std::optional<float> y, std::optional<float> z) {
    source.SetLocalPosition(Vector3Extensions::With(source.LocalPosition(), x, y, z));
    return source;
}

}  // namespace pv
