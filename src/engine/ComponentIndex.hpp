#pragma once

#include <cstdint>

#include "engine/GameObject.hpp"

namespace pv {

class Camera;
class Collider2D;
class Renderer;
class SortingGroup;
class SpriteMask;

// Which drawing, sorting and touch components each object carries, so that the walks of every frame
// (the draw list, point queries) need no type lookups. The components enter themselves in Awake and
// leave in their destructor.
class ComponentIndex {
public:
    template <class T>
    struct Slot {
        T* first = nullptr;  // the first added, while it stays
        std::uint32_t count = 0;
    };
    struct Entry {
        Slot<Renderer> renderer;
        Slot<SortingGroup> group;
        Slot<SpriteMask> mask;
        Slot<Camera> camera;
        Slot<Collider2D> collider;
    };

    // nullptr when the object carries none of these.
    static const Entry* Find(const GameObject* object);

    // The object's first live component of the slot's kind, as GetComponent would find it.
    template <class T>
    static T* First(const GameObject& object, const Slot<T>& slot) {
        if (slot.first && !slot.first->IsDestroyed()) return slot.first;
        return slot.count == 0 ? nullptr : object.GetComponent<T>();
    }

    static void Add(const GameObject* object, Renderer* c);
    static void Add(const GameObject* object, SortingGroup* c);
    static void Add(const GameObject* object, SpriteMask* c);
    static void Add(const GameObject* object, Camera* c);
    static void Add(const GameObject* object, Collider2D* c);
    // From destructors: the object is only a key here, it may be half destroyed.
    static void Remove(const GameObject* object, const Renderer* c);
    static void Remove(const GameObject* object, const SortingGroup* c);
    static void Remove(const GameObject* object, const SpriteMask* c);
    static void Remove(const GameObject* object, const Camera* c);
    static void Remove(const GameObject* object, const Collider2D* c);
};

}  // namespace pv
