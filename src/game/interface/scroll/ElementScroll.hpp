#pragma once

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"
#include "engine/Vector2.hpp"
#include "game/interface/scroll/ScrollFling.hpp"

namespace pv {

class Camera;
class ReferenceModule;
class SpriteMask;
struct Finger;

// A list or strip the player drags along one axis of its local position, with the stage scroll's
// fling and none of its gesture rules. A drag starts on the element's own box collider (in main-camera
// units), where the topmost collider is its own or one behind it (a greater local z): a thing placed in
// front stops it. With a viewport, the start must also lie inside it: the box moves with the element,
// and a list scrolled up reaches over whatever sits above its window. The element follows the finger,
// glides on after a release and never leaves its limits. A closed window's element hears no finger.
class ElementScroll : public Component {
public:
    enum class Axis { X, Y };

    static inline ReferenceModule* _referenceModule = nullptr;

    // Level data.
    float speedMultiplier = 1.0f;
    float speedDecrement = 20.0f;
    float lastSnapshotOffset = 0.35f;
    float minimalFingerAgeToStop = 0.065f;
    // The mask that shows the element; none lets a drag start anywhere in the element's box.
    Handle<SpriteMask> viewport;

    void Start() override;
    void Update(float dt) override;

    // Still, at local 0 on its axis.
    void ResetPosition();
    void ResetMainState() { _startedScrolling = false; }

    float CurrentSpeed() const { return _currentSpeed; }
    int Direction() const { return _direction; }
    bool StartedScrolling() const { return _startedScrolling; }
    // Where it is on its axis (local).
    float AxisPosition() const;

protected:
    // `subscribes`: whether it listens to the touch input itself, or waits for the level's binding.
    ElementScroll(Axis axis, bool subscribes) : _axis(axis), _subscribes(subscribes) {}

    void OnFingerDown(const Finger& finger);
    void OnFingerSet(const Finger& finger);
    void OnFingerUp(const Finger& finger);

    // The clamp of the local position on the axis, lower and upper bound.
    virtual float LowerLimit() const = 0;
    virtual float UpperLimit() const = 0;

private:
    float On(Vector2 v) const { return _axis == Axis::X ? v.x : v.y; }
    void SetAxisPosition(float value);
    Camera* MainCamera() const;
    bool Hears() const;
    bool InViewport(Vector2 world) const;

    Axis _axis;
    bool _subscribes;
    bool _startedScrolling = false;
    float _currentSpeed = 0.0f;
    int _direction = -1;
    Subscription _down, _set, _up;
};

}  // namespace pv
