#include "engine/ComponentIndex.hpp"

#include <unordered_map>

namespace pv {
namespace {

using Entry = ComponentIndex::Entry;

std::unordered_map<const GameObject*, Entry>& Entries() {
    static std::unordered_map<const GameObject*, Entry> entries;
    return entries;
}

template <class T>
void AddTo(const GameObject* object, ComponentIndex::Slot<T> Entry::*slot, T* c) {
    auto& s = Entries()[object].*slot;
    if (!s.first) s.first = c;
    ++s.count;
}

template <class T>
void RemoveFrom(const GameObject* object, ComponentIndex::Slot<T> Entry::*slot, const T* c) {
    auto& entries = Entries();
    auto it = entries.find(object);
    if (it == entries.end()) return;
    Entry& e = it->second;
    auto& s = e.*slot;
    if (s.count == 0) return;
    if (s.first == c) s.first = nullptr;
    --s.count;
    if (e.renderer.count + e.group.count + e.mask.count + e.camera.count + e.collider.count == 0)
        entries.erase(it);
}

}  // namespace

const Entry* ComponentIndex::Find(const GameObject* object) {
    auto& entries = Entries();
    auto it = entries.find(object);
    return it == entries.end() ? nullptr : &it->second;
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
