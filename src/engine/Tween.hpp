#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/Ease.hpp"
#include "engine/Handle.hpp"
#include "engine/Lifetime.hpp"
#include "engine/Vector3.hpp"

namespace pv {

class Component;
class GameObject;
class IColorTarget;

enum class Space { World, Local };

// Durations and times of tweens, sequences and clips, kept to the whole microsecond so that a float
// 0.3 is exactly 0.3 s and lands on the frames a coarse step predicts. NaN and negatives count as 0;
// anything above a year is held at a year, so sums of them cannot overflow.
int64_t DurationNanos(double seconds);

// The object a tween moves, taken from an object or from any component on it. Held by handle: once the
// object is destroyed the tween (and its sequence) is killed.
struct TweenTarget {
    TweenTarget(GameObject& object);
    TweenTarget(Component& component);
    Handle<GameObject> object;
};

// One property of one target driven over a duration. A tween is a plain value until it is put into a
// Sequence, which plays it: the start value is read from the target when the sequence reaches the
// tween's start, so appended moves chain from wherever the previous one left the object.
class Tween {
public:
    enum class Property : uint8_t {
        Position,
        LocalPosition,
        LocalScale,
        Rotation,
        LocalRotation,
        Alpha,
        Value
    };
    // Which components of the value are written; the rest are left to whatever else moves them.
    static constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXY = kX | kY, kXYZ = kX | kY | kZ;

    // The general transform tween behind MoveTo, ScaleTo and RotateTo. `relative` makes `value` a
    // change from the start value instead of an end value. Scale uses x and y, rotation x (degrees).
    static Tween OfTransform(TweenTarget target, Property property, uint8_t axes, bool relative,
                             Vector3 value, float seconds);

    // DurationNanos with a log line for a value it had to change.
    static int64_t SecondsToNanos(double seconds);

    Tween& SetEase(Ease ease) & {
        _ease = ease;
        return *this;
    }
    Tween SetEase(Ease ease) && {
        _ease = ease;
        return std::move(*this);
    }

    Ease GetEase() const { return _ease; }
    Property GetProperty() const { return _property; }
    float Duration() const { return _seconds; }
    int64_t DurationNanos() const { return _nanos; }
    // The object it moves, or whose renderer it fades; null for value tweens and once the object is gone.
    GameObject* TargetObject() const { return _object.Get(); }
    // False once the object, colour target or value owner it writes to has gone.
    bool Alive() const;

    // Used by Sequence.
    bool Started() const { return _started; }
    // Reads the start value from the target (fixed for value tweens) and resolves a relative end.
    void Begin();
    // Writes the value at `progress` (0..1, eased here); 1 writes the end value exactly.
    void Apply(double progress);
    // Incremental loops: loop k plays from start + k * change to end + k * change.
    void SetLoopIndex(int loop);

private:
    friend Tween FadeTo(IColorTarget& target, float alpha, float seconds);
    friend Tween ValueTo(float from, float to, float seconds, std::function<void(float)> setter,
                         LifetimeRef owner);

    Tween(Property property, float seconds);
    Vector3 Read() const;
    void Write(Vector3 value);

    Property _property;
    uint8_t _axes = kXYZ;
    bool _relative = false;
    bool _started = false;
    Ease _ease = kDefaultEase;
    float _seconds = 0.0f;
    int64_t _nanos = 0;
    Handle<GameObject> _object;
    IColorTarget* _color = nullptr;
    LifetimeRef _life;
    std::function<void(float)> _setter;
    Vector3 _value;  // the end, or the change when relative
    Vector3 _from;
    Vector3 _to;
    Vector3 _offset;
};

// Moves to `to` (world or local position).
Tween MoveTo(TweenTarget target, Vector3 to, float seconds, Space space = Space::World);
Tween MoveBy(TweenTarget target, Vector3 by, float seconds, Space space = Space::World);
// One axis only; the others stay free for other tweens.
Tween MoveXTo(TweenTarget target, float x, float seconds, Space space = Space::World);
Tween MoveYTo(TweenTarget target, float y, float seconds, Space space = Space::World);
Tween MoveZTo(TweenTarget target, float z, float seconds, Space space = Space::World);
// Local scale.
Tween ScaleTo(TweenTarget target, Vector2 to, float seconds);
Tween ScaleTo(TweenTarget target, float uniform, float seconds);
Tween ScaleBy(TweenTarget target, Vector2 by, float seconds);
// Degrees about z, counter-clockwise, taken literally: RotateTo(360) from 0 is a full turn.
Tween RotateTo(TweenTarget target, float degrees, float seconds, Space space = Space::World);
Tween RotateBy(TweenTarget target, float degrees, float seconds, Space space = Space::World);
// The colour target's alpha. A target that is a component (a renderer) also ties the fade to its object.
Tween FadeTo(IColorTarget& target, float alpha, float seconds);
// Calls `setter` with the value on every update; killed with its sequence once `owner` ends.
Tween ValueTo(float from, float to, float seconds, std::function<void(float)> setter, LifetimeRef owner = {});

}  // namespace pv
