#pragma once

#include <optional>

#include "engine/Vector2.hpp"

namespace pv {

class GameObject;
class World;
struct Screen;

// Where a finger must land to touch an object: the centre of its first live collider (else its
// position), through the topmost live camera that shows its layer. Scripts and the built-in player
// share it so both tap exactly where a person would.
class TapPoint {
public:
    // Nothing when no camera shows the object.
    static std::optional<Vector2> Of(World& world, const Screen& screen, const GameObject& object);
    // Whether a finger there reaches one of the object's colliders (nothing lies over it and the point
    // is on the screen).
    static bool Reaches(World& world, const Screen& screen, const GameObject& object);
};

}  // namespace pv
