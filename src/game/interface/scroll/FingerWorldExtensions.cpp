/*
 * Converts a finger's stored screen points into world points, all through ScreenToWorld, and gets
 * movements by subtracting two converted points. Nothing is kept between calls, so a result
 * depends only on the finger and the camera as they are at that moment.
 */
#include "game/interface/scroll/FingerWorldExtensions.hpp"

#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Transform.hpp"

namespace pv {

// Positive when the object's z is the greater: a camera at -10 and an object at 2 give 12.
float FingerWorldExtensions::Depth(const GameObject& object, const Camera& camera) {
    return object.GetTransform().Position().z - camera.GetTransform().Position().z;
}

Vector2 FingerWorldExtensions::ScreenToWorld(Vector2 screenPoint, const GameObject& /*object*/,
                                             const Camera& camera) {
    return camera.ScreenToWorldPoint(screenPoint);
}

Vector2 FingerWorldExtensions::GetStartWorldPosition2D(const Finger& finger, const GameObject& object,
                                                       const Camera& camera) {
    return ScreenToWorld(finger.startScreenPosition, object, camera);
}

Vector2 FingerWorldExtensions::GetLastWorldPosition2D(const Finger& finger, const GameObject& object,
                                                      const Camera& camera) {
    return ScreenToWorld(finger.screenPosition, object, camera);
}

// Both points are converted with the camera's present position, so a camera that moved between the
// frames adds nothing to the delta.
Vector2 FingerWorldExtensions::GetLastWorldDelta2D(const Finger& finger, const GameObject& object,
                                                   const Camera& camera) {
    return ScreenToWorld(finger.screenPosition, object, camera) -
           ScreenToWorld(finger.lastScreenPosition, object, camera);
}

Vector2 FingerWorldExtensions::GetWorldPosition2D(const FingerSnapshot& snapshot, const GameObject& object,
                                                  const Camera& camera) {
    return ScreenToWorld(snapshot.screenPosition, object, camera);
}

// A start at (1, 2) and a present point at (1, 5) give (0, 3).
Vector2 FingerWorldExtensions::GetWorldTouchDelta2D(const Finger& finger, const GameObject& object,
                                                    const Camera& camera) {
    return GetLastWorldPosition2D(finger, object, camera) - GetStartWorldPosition2D(finger, object, camera);
}

}  // namespace pv
