#pragma once

#include <cstdint>

namespace pv {

class Camera;
class Collider2D;
class Renderer;
class SortingGroup;
class SpriteMask;

// Which drawing, sorting and touch components one object carries. Kept on the object itself, so
// the walks of every frame read it without a lookup.
struct ComponentSlots {
    template <class T>
    struct Slot {
        T* first = nullptr;  // the first added, while it stays
        std::uint32_t count = 0;
    };

    Slot<Renderer> renderer;
    Slot<SortingGroup> group;
    Slot<SpriteMask> mask;
    Slot<Camera> camera;
    Slot<Collider2D> collider;

    bool Empty() const {
        return renderer.count + group.count + mask.count + camera.count + collider.count == 0;
    }
};

}  // namespace pv
