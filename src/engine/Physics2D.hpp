#pragma once

#include <cstdint>
#include <vector>

#include "engine/ObjectLayers.hpp"
#include "engine/Vector2.hpp"

namespace pv {

class Collider2D;
class World;

// Point queries against the world's colliders. Results come topmost first: the reverse of the draw
// order, each collider standing where its object's renderer stands (or, without one, its object's
// sorting group; or else a renderer on "Default" with order 0 at the object's place in the tree).
class Physics2D {
public:
    // Every live collider on an object of the mask's layers that contains the point, into `out`
    // (cleared first).
    static void OverlapPointAll(World& world, Vector2 point, std::uint32_t layerMask,
                                std::vector<Collider2D*>& out);
    static std::vector<Collider2D*> OverlapPointAll(World& world, Vector2 point,
                                                    std::uint32_t layerMask = ObjectLayers::kEverything);
    // The topmost of them, or nullptr.
    static Collider2D* OverlapPoint(World& world, Vector2 point,
                                    std::uint32_t layerMask = ObjectLayers::kEverything);
};

}  // namespace pv
