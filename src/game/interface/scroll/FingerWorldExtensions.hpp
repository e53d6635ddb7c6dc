#pragma once

#include "engine/Vector2.hpp"

namespace pv {

class Camera;
class GameObject;
struct Finger;
struct FingerSnapshot;

// A finger's screen points as world points seen through a camera, at the depth of an object (its
// world z less the camera's). The world's cameras are orthographic, so the depth moves nothing in
// the plane; it is kept so a perspective camera would only change these functions.
class FingerWorldExtensions {
public:
    static Vector2 GetStartWorldPosition2D(const Finger& finger, const GameObject& object,
                                           const Camera& camera);
    static Vector2 GetLastWorldPosition2D(const Finger& finger, const GameObject& object,
                                          const Camera& camera);
    // Its movement since the previous frame.
    static Vector2 GetLastWorldDelta2D(const Finger& finger, const GameObject& object, const Camera& camera);
    static Vector2 GetWorldPosition2D(const FingerSnapshot& snapshot, const GameObject& object,
                                      const Camera& camera);
    // Where it is now less where it started.
    static Vector2 GetWorldTouchDelta2D(const Finger& finger, const GameObject& object, const Camera& camera);

    // The distance from the camera to the object along the view.
    static float Depth(const GameObject& object, const Camera& camera);
    static Vector2 ScreenToWorld(Vector2 screenPoint, const GameObject& object, const Camera& camera);
};

}  // namespace pv
