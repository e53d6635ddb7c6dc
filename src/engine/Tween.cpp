/*
 * Builds tweens and plays them onto a transform, a colour's alpha or a setter function. The
 * factory functions record only the target, the axes and the end value or offset. Begin must run
 * before Apply, because it fixes the start and end that Apply interpolates between; SetLoopIndex
 * then shifts the range, and so also needs Begin first. All results leave through Write, which
 * does nothing once the target is gone.
 */
#include "engine/Tween.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/IColorTarget.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace pv {

namespace {
// One year, about 3.15e16 ns, which leaves ample room in an int64_t.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
}

TweenTarget::TweenTarget(GameObject& o) : object(o) {}
// Keeps the component's object rather than the component, so a tween built from it follows the
// object's lifetime.
TweenTarget::TweenTarget(Component& c) : object(c.GetGameObject()) {}

// Rounds to whole microseconds before scaling to nanoseconds, which removes the noise of float
// input: 0.1f is slightly above 0.1 and would give 100,000,001 ns directly, but gives exactly
// 100,000,000 this way. NaN and negatives give 0, and infinity is cut to the limit before llround
// sees it.
int64_t DurationNanos(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    return static_cast<int64_t>(std::llround(seconds * 1e6)) * 1000;
}

// Only warns; DurationNanos does the actual clamping, so the conditions here must match its
// limits. Zero is accepted without a warning.
int64_t Tween::SecondsToNanos(double seconds) {
    if (std::isnan(seconds) || seconds < 0) {
        Log::Warning("[Tween] Duration " + std::to_string(seconds) + " is not a positive number; using 0");
    } else if (seconds > kMaxSeconds) {
        Log::Warning("[Tween] Duration " + std::to_string(seconds) + " is too long; using one year");
    }
    return pv::DurationNanos(seconds);
}

Tween::Tween(Property property, float seconds)
    : _property(property), _seconds(seconds), _nanos(SecondsToNanos(seconds)) {
    // Recomputed from the clamped and rounded count so that the two durations agree: a requested
    // -1 s reads back as 0.
    _seconds = static_cast<float>(static_cast<double>(_nanos) / Time::kNanosPerSecond);
}

// Here value is an end point, or an offset from the start when relative is true. The start is not
// read until Begin.
Tween Tween::OfTransform(TweenTarget target, Property property, uint8_t axes, bool relative, Vector3 value,
                         float seconds) {
    Tween t(property, seconds);
    t._object = target.object;
    t._axes = axes;
    t._relative = relative;
    t._value = value;
    return t;
}

Tween FadeTo(IColorTarget& target, float alpha, float seconds) {
    Tween t(Tween::Property::Alpha, seconds);
    t._color = &target;
    // The raw pointer cannot show that its target has gone, so Alive() asks this lifetime instead.
    t._life = target.ColorLife();
    // A renderer's fade counts as a tween on its object, for KillTarget.
    if (auto* component = dynamic_cast<Component*>(&target))
        t._object = Handle<GameObject>(component->GetGameObject());
    t._axes = Tween::kX;
    t._value = Vector3(alpha, 0, 0);
    return t;
}

// The start is given by the caller, as a setter offers nothing to read back; Begin therefore
// leaves _from alone for this property.
Tween ValueTo(float from, float to, float seconds, std::function<void(float)> setter, LifetimeRef owner) {
    Tween t(Tween::Property::Value, seconds);
    t._setter = std::move(setter);
    t._life = std::move(owner);
    t._axes = Tween::kX;
    t._from = Vector3(from, 0, 0);
    t._value = Vector3(to, 0, 0);
    return t;
}

bool Tween::Alive() const {
    switch (_property) {
        case Property::Alpha:
            return _color != nullptr && _life.Alive();
        case Property::Value:
            return _life.Alive();
        default:
            return _object.Valid();
    }
}

// Single numbers such as alpha and degrees travel in x, so every property shares the same Vector3
// arithmetic. The alpha branch uses _color without a check, so the target must still be alive when
// Begin calls this.
Vector3 Tween::Read() const {
    if (_property == Property::Alpha) return Vector3(_color->Alpha(), 0, 0);
    GameObject* o = _object.Get();
    if (!o) return {};
    const Transform& tr = o->GetTransform();
    switch (_property) {
        case Property::Position:
            return tr.Position();
        case Property::LocalPosition:
            return tr.LocalPosition();
        case Property::LocalScale:
            return Vector3(tr.LocalScale(), 0);
        case Property::Rotation:
            return Vector3(tr.Rotation(), 0, 0);
        case Property::LocalRotation:
            return Vector3(tr.LocalRotation(), 0, 0);
        default:
            return {};
    }
}

// The start is read now and not at creation, so a tween that begins after another has moved the
// object continues from where it was left. A relative tween from 2 by 3 ends at 5.
void Tween::Begin() {
    _started = true;
    if (_property != Property::Value) _from = Read();
    _to = _relative ? _from + _value : _value;
}

// Moves the whole range along by one full change per loop: from 0 to 3, loop 2 has an offset of 6
// and plays from 6 to 9.
void Tween::SetLoopIndex(int loop) { _offset = (_to - _from) * static_cast<float>(loop); }

void Tween::Apply(double progress) {
    Vector3 v;
    // The end is taken exactly, free of rounding in the easing and interpolation. Before it, a
    // tween from 2 to 6 with an eased value of 0.25 writes 3.
    if (progress >= 1.0) {
        v = _to;
    } else {
        float e = EaseValue(_ease, static_cast<float>(progress));
        v = _from + (_to - _from) * e;
    }
    Write(v + _offset);
}

void Tween::Write(Vector3 v) {
    // Also what allows _object.Get() to be dereferenced below without a null check.
    if (!Alive()) return;
    if (_property == Property::Value) {
        if (_setter) _setter(v.x);
        return;
    }
    if (_property == Property::Alpha) {
        _color->SetAlpha(v.x);
        return;
    }
    Transform& tr = _object.Get()->GetTransform();
    // Axes outside the mask keep their current value, so an x move and a y move can run on one
    // object together without undoing each other.
    auto masked = [this](Vector3 current, Vector3 value) {
        if (_axes & kX) current.x = value.x;
        if (_axes & kY) current.y = value.y;
        if (_axes & kZ) current.z = value.z;
        return current;
    };
    // A move of every axis needs no current value, which in the world costs a walk up the parents.
    switch (_property) {
        case Property::Position:
            tr.SetPosition((_axes & kXYZ) == kXYZ ? v : masked(tr.Position(), v));
            break;
        case Property::LocalPosition:
            tr.SetLocalPosition((_axes & kXYZ) == kXYZ ? v : masked(tr.LocalPosition(), v));
            break;
        case Property::LocalScale:
            // Scale has two axes; the z of 0 is only padding for the shared mask code and is
            // dropped by XY().
            tr.SetLocalScale((_axes & kXY) == kXY ? v.XY() : masked(Vector3(tr.LocalScale(), 0), v).XY());
            break;
        case Property::Rotation:
            tr.SetRotation(v.x);
            break;
        case Property::LocalRotation:
            tr.SetLocalRotation(v.x);
            break;
        default:
            break;
    }
}

namespace {
Tween::Property Move(Space space) {
    return space == Space::World ? Tween::Property::Position : Tween::Property::LocalPosition;
}
Tween::Property Turn(Space space) {
    return space == Space::World ? Tween::Property::Rotation : Tween::Property::LocalRotation;
}
}  // namespace

Tween MoveTo(TweenTarget target, Vector3 to, float seconds, Space space) {
    return Tween::OfTransform(std::move(target), Move(space), Tween::kXYZ, false, to, seconds);
}
Tween MoveBy(TweenTarget target, Vector3 by, float seconds, Space space) {
    return Tween::OfTransform(std::move(target), Move(space), Tween::kXYZ, true, by, seconds);
}
Tween MoveXTo(TweenTarget target, float x, float seconds, Space space) {
    // The zeros are placeholders: with only kX set, Write keeps the object's current y and z.
    return Tween::OfTransform(std::move(target), Move(space), Tween::kX, false, Vector3(x, 0, 0), seconds);
}
Tween MoveYTo(TweenTarget target, float y, float seconds, Space space) {
    return Tween::OfTransform(std::move(target), Move(space), Tween::kY, false, Vector3(0, y, 0), seconds);
}
Tween MoveZTo(TweenTarget target, float z, float seconds, Space space) {
    return Tween::OfTransform(std::move(target), Move(space), Tween::kZ, false, Vector3(0, 0, z), seconds);
}
Tween ScaleTo(TweenTarget target, Vector2 to, float seconds) {
    return Tween::OfTransform(std::move(target), Tween::Property::LocalScale, Tween::kXY, false,
                              Vector3(to, 0), seconds);
}
Tween ScaleTo(TweenTarget target, float uniform, float seconds) {
    return ScaleTo(std::move(target), Vector2(uniform, uniform), seconds);
}
Tween ScaleBy(TweenTarget target, Vector2 by, float seconds) {
    // The amount is added, not multiplied: a scale of 1 by 0.5 ends at 1.5.
    return Tween::OfTransform(std::move(target), Tween::Property::LocalScale, Tween::kXY, true,
                              Vector3(by, 0), seconds);
}
// kX marks the slot that holds the angle, not an axis of rotation. Angles are interpolated as
// plain numbers with no shortest way round: from 350 to 10 the object turns back through 180, and
// from 0 to 720 it makes two full turns.
Tween RotateTo(TweenTarget target, float degrees, float seconds, Space space) {
    return Tween::OfTransform(std::move(target), Turn(space), Tween::kX, false, Vector3(degrees, 0, 0),
                              seconds);
}
Tween RotateBy(TweenTarget target, float degrees, float seconds, Space space) {
    return Tween::OfTransform(std::move(target), Turn(space), Tween::kX, true, Vector3(degrees, 0, 0),
                              seconds);
}

}  // namespace pv
