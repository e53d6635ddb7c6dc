/*
 * Records on each object, for each indexed kind, one component for quick access and a count of
 * those present. The Add and Remove overloads choose the slot by pointer type and share two
 * templates. The count still tells First whether a search is worthwhile once the quick pointer is
 * gone.
 */
#include "engine/ComponentIndex.hpp"

namespace pv {

template <class T>
void ComponentIndex::AddTo(const GameObject* object, Slot<T> Entry::*slot, T* c) {
    auto& s = const_cast<GameObject*>(object)->_slots.*slot;
    if (!s.first) s.first = c;
    ++s.count;
}

// The object's members outlive its components: its destructor frees them in its body.
template <class T>
void ComponentIndex::RemoveFrom(const GameObject* object, Slot<T> Entry::*slot, const T* c) {
    auto& s = const_cast<GameObject*>(object)->_slots.*slot;
    // The count is unsigned, so taking one from zero would wrap to a huge number.
    if (s.count == 0) return;
    // Others may remain: with A and B entered, removing A leaves a null pointer and count 1, and
    // First then falls back to GetComponent.
    if (s.first == c) s.first = nullptr;
    --s.count;
}

void ComponentIndex::Add(const GameObject* o, Renderer* c) { AddTo(o, &Entry::renderer, c); }
void ComponentIndex::Add(const GameObject* o, SortingGroup* c) { AddTo(o, &Entry::group, c); }
void ComponentIndex::Add(const GameObject* o, SpriteMask* c) { AddTo(o, &Entry::mask, c); }
void ComponentIndex::Add(const GameObject* o, Camera* c) { AddTo(o, &Entry::camera, c); }
void ComponentIndex::Add(const GameObject* o, Collider2D* c) { AddTo(o, &Entry::collider, c); }

void ComponentIndex::Remove(const GameObject* o, const Renderer* c) { RemoveFrom(o, &Entry::renderer, c); }
void ComponentIndex::Remove(const GameObject* o, const SortingGroup* c) { RemoveFrom(o, &Entry::group, c); }
void ComponentIndex::Remove(const GameObject* o, const SpriteMask* c) { RemoveFrom(o, &Entry::mask, c); }
void ComponentIndex::Remove(const GameObject* o, const Camera* c) { RemoveFrom(o, &Entry::camera, c); }
void ComponentIndex::Remove(const GameObject* o, const Collider2D* c) { RemoveFrom(o, &Entry::collider, c); }

}  // namespace pv
