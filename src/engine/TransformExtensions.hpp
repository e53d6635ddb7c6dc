#pragma once

#include <optional>

#include "engine/Lifetime.hpp"
#include "engine/Tween.hpp"

namespace pv {

class GameObject;
class Sequence;
class Transform;

// Copying one object's place onto another, at once or gliding, and nudging or pinning coordinates.
// World space copies the world position and rotation; local space copies the local ones, which is
// what objects beside each other under a moving parent (a window scaling in) want. The scale copied
// is always the local one.
class TransformExtensions {
public:
    static void Set(Transform& source, const Transform& toCopy, Space space = Space::World);
    // Position, rotation and scale glide together in `time` seconds; the sequence is owned by `owner`
    // (killed with it) when one is given, else by the moving object.
    static Sequence& SetSmoothly(GameObject& source, const Transform& toCopy, float time,
                                 Space space = Space::World, LifetimeRef owner = {});
    // The same for interface pieces, which sit on the screen's plane: x and y in the parent's frame
    // (the anchored position), the depth left as it is.
    static void SetUI(Transform& source, const Transform& toCopy);
    static Sequence& SetUISmoothly(GameObject& source, const Transform& toCopy, float time,
                                   LifetimeRef owner = {});

    static Transform& AddToPosition(Transform& source, float x, float y, float z = 0.0f);
    static Transform& AddToLocalPosition(Transform& source, float x, float y, float z = 0.0f);
    // Only the given coordinates change.
    static Transform& SetPosition(Transform& source, std::optional<float> x,
                                  std::optional<float> y = std::nullopt,
                                  std::optional<float> z = std::nullopt);
    static Transform& SetLocalPosition(Transform& source, std::optional<float> x,
                                       std::optional<float> y = std::nullopt,
                                       std::optional<float> z = std::nullopt);
};

}  // namespace pv
