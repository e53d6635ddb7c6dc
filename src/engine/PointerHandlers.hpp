#pragma once

#include "engine/Input.hpp"

namespace pv {

// Components that want touches on their object's colliders implement these. The dispatcher calls
// every such component on the touched object or, when it has none, on the nearest ancestor that has.

// A finger went down on the object.
class IPointerDown {
public:
    virtual void OnPointerDown(const Finger& finger) = 0;

protected:
    ~IPointerDown() = default;
};

// The finger that went down on the object came up, wherever it is now.
class IPointerUp {
public:
    virtual void OnPointerUp(const Finger& finger) = 0;

protected:
    ~IPointerUp() = default;
};

// A tap: the finger came up over the object it went down on, within the tap limits of Input.
class IPointerTap {
public:
    virtual void OnPointerTap(const Finger& finger) = 0;

protected:
    ~IPointerTap() = default;
};

}  // namespace pv
