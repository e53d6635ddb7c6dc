#pragma once

#include "engine/ComponentSlots.hpp"
#include "engine/GameObject.hpp"

namespace pv {

// Which drawing, sorting and touch components each object carries, so that the walks of every frame
// (the draw list, point queries) need no type lookups. The components enter themselves in Awake and
// leave in their destructor; the slots live on the object.
class ComponentIndex {
public:
    template <class T>
    using Slot = ComponentSlots::Slot<T>;
    using Entry = ComponentSlots;

    // nullptr when the object carries none of these.
    static const Entry* Find(const GameObject* object) {
        return object->_slots.Empty() ? nullptr : &object->_slots;
    }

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

private:
    template <class T>
    static void AddTo(const GameObject* object, Slot<T> Entry::*slot, T* c);
    template <class T>
    static void RemoveFrom(const GameObject* object, Slot<T> Entry::*slot, const T* c);
};

}  // namespace pv
