#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Lifetime.hpp"
#include "engine/TypeIndex.hpp"

namespace pv {

// The tree of world objects. Its order (top-level objects in order, below each depth-first in child
// order, on one object its components in the order added) is the order of updates and of every query.
// The world keeps that order as flat lists, and the components of every type it was asked for, so a
// frame reads lists; only a change of the tree (an object made, destroyed, shown, hidden or moved,
// a component added or removed) costs one walk, at the next read.
class World {
public:
    static constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;

    World() = default;
    // Destroys everything, with OnDisable and OnDestroy as at the end of a frame.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Appended after the parent's last child, or after the last top-level object. Active, layer 0.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    std::size_t RootCount() const { return _roots.size(); }
    GameObject& Root(std::size_t index) const { return *_roots[index]; }
    // The live top-level objects in order.
    std::vector<GameObject*> Roots() const;
    std::vector<Handle<GameObject>> RootHandles() const;
    // "Top/Child/Grandchild": the first live match at each step, or nullptr.
    GameObject* FindObject(std::string_view path) const;

    // Deferred: from now on the target is skipped by queries and updates; FlushDestroyed removes it.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The end of the frame: OnDisable (on what was active), OnDestroy bottom-up, then the memory goes
    // and every Handle and LifetimeRef to it expires. Destroys requested meanwhile are handled too.
    void FlushDestroyed();
    bool HasPendingDestroys() const { return !_pending.empty(); }

    // Start (once) then Update on every component of every active object, in world order, over the
    // components that existed when the call began.
    void UpdateAll(float dt);
    // LateUpdate the same way; a component that has not started yet waits for its Start.
    void LateUpdateAll(float dt);

    // Every live component of type T (or derived), hidden objects included unless asked otherwise.
    template <class T>
    std::vector<T*> FindAllObjectsOfType(bool includeInactive = true) const {
        std::vector<T*> out;
        const int type = TypeIndex::TypeOf<T>();
        if (type < 0) {
            for (const auto& root : _roots) root->GetComponentsInChildren(out, includeInactive);
            return out;
        }
        const std::vector<TypeIndex::Member>& members = Indexed(type, &TypeIndex::CastTo<T>);
        out.reserve(members.size());
        for (const TypeIndex::Member& m : members) {
            if (Listed(*m.component, includeInactive)) out.push_back(static_cast<T*>(m.typed));
        }
        return out;
    }

    // The live, active objects that carry a collider, in tree order. Valid until the tree changes.
    const std::vector<GameObject*>& TouchableObjects() const;
    // Changes whenever that list is made again (or an object changes layer), unlike any other world's,
    // so a list derived from it can tell it is stale. Read it after TouchableObjects().
    std::uint64_t TouchableStamp() const { return _touchableStamp; }
    // A live, active object's place in tree order among the live, active objects (the draw walk's
    // numbering); kNoPlace for others.
    std::uint32_t PlaceOf(const GameObject& object) const;

    // The same below a remembered list of top-level objects; gone ones are skipped.
    template <class T>
    static std::vector<T*> FindAllObjectsOfType(const std::vector<Handle<GameObject>>& roots,
                                                bool includeInactive = true) {
        std::vector<T*> out;
        for (const auto& root : roots) {
            if (GameObject* r = root.Get()) r->GetComponentsInChildren(out, includeInactive);
        }
        return out;
    }

private:
    friend class Component;
    friend class GameObject;
    friend class TypeIndex;

    // One Destroy request, kept in call order; exactly one of the pointers is set.
    struct Pending {
        GameObject* object;
        Component* component;
        LifetimeRef life;
    };

    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(const GameObject& object);
    void Reparent(GameObject& object, GameObject* parent, bool keepWorldPosition);
    void RemoveComponent(Component& component);
    void RemoveObject(GameObject& object);
    // Pre-order components still enabled, or (forDestroy) post-order components not yet destroyed.
    static void CollectSubtree(GameObject& object, bool forDestroy, std::vector<Component*>& out);
    static bool Runnable(const Component& c);
    static bool Listed(const Component& c, bool includeInactive) {
        const GameObject& o = *c._gameObject;
        return !c._destroyRequested && !o._destroyed && (includeInactive || o._activeInHierarchy);
    }

    void Attached(Component& c);
    void Forget(Component& c) { _types.Removed(c); }
    // The top level's lists, from the objects' own (see GameObject::RefreshLists).
    void RefreshLists() const;
    const std::vector<TypeIndex::Member>& Indexed(int type, TypeIndex::Cast cast) const;

    // Before the objects, so a component freed with the last of them can still leave its lists.
    mutable TypeIndex _types;
    mutable std::vector<Component*> _runnable;
    mutable std::vector<Component*> _runnableLate;
    mutable std::vector<GameObject*> _touchable;
    mutable std::uint64_t _touchableStamp = 0;
    mutable bool _listsStale = true;
    std::uint64_t _serial = 0;

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Pending> _pending;
    // Scratch kept between frames so a frame allocates nothing once the world has settled.
    std::vector<Pending> _flushBatch;
    std::vector<Component*> _flushList;
    std::vector<Component*> _snapshot;
    bool _updating = false;
    bool _flushing = false;
};

}  // namespace pv
