#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.hpp"
#include "engine/ComponentSlots.hpp"
#include "engine/Lifetime.hpp"
#include "engine/Transform.hpp"

namespace pv {

class World;

// A node of the world tree. Owns its children and its components; made and destroyed only through
// its World.
class GameObject {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int kLayerCount = 32;

    GameObject(Key, World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Calls OnEnable / OnDisable on the components of every object below whose state in the
    // hierarchy changes.
    void SetActive(bool active);

    int Layer() const { return _layer; }
    // Outside 0..31 the call is logged and the layer kept.
    void SetLayer(int layer);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    World& GetWorld() const { return *_world; }
    LifetimeRef Life() const { return _life.Ref(); }
    // True from World::Destroy of this object or of an ancestor until it is really removed.
    bool IsDestroyed() const { return _destroyed; }

    GameObject* Parent() const { return _parent; }
    // Appends this object to the new parent's children (or the world's top level for nullptr).
    // Refused with a log line for a cycle, another world, or a destroyed object or parent.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    std::size_t ChildCount() const { return _children.size(); }
    // Children in order, including ones already destroyed this frame (see IsDestroyed).
    GameObject& Child(std::size_t index) const { return *_children[index]; }
    std::size_t SiblingIndex() const;
    // Clamped to the last place.
    void SetSiblingIndex(std::size_t index);
    // "Child/Grandchild": the first live match at each step, or nullptr.
    GameObject* FindChild(std::string_view path) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from pv::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->_passes = Component::PassesOf<T>();
        component->_class = Component::ClassOf<T>();
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // The first live component of type T (or derived from it) in the order added.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyRequested) continue;
            if (auto* t = c->template As<T>()) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (c->_destroyRequested) continue;
            if (auto* t = c->template As<T>()) out.push_back(t);
        }
        return out;
    }

    // This object first, then depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (_destroyed || (!includeInactive && !_activeInHierarchy)) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children) {
            if (T* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Appends in the world's order: this object's components, then each child's subtree in turn.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (_destroyed || (!includeInactive && !_activeInHierarchy)) return;
        for (const auto& c : _components) {
            if (c->_destroyRequested) continue;
            if (auto* t = c->template As<T>()) out.push_back(t);
        }
        for (const auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
    }

    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

private:
    friend class ComponentIndex;
    friend class TypeIndex;
    friend class World;

    // A component whose OnEnable/OnDisable may be due, with its life in case a callback before it
    // removed it.
    struct EnableCheck {
        Component* component;
        LifetimeRef life;
    };
    // A list of them taken from kept ones and handed back cleared, so showing and hiding objects
    // allocates nothing once warm; each call still running (a callback may toggle more) has its own.
    struct EnableChecks {
        EnableChecks();
        ~EnableChecks();
        EnableChecks(const EnableChecks&) = delete;
        EnableChecks& operator=(const EnableChecks&) = delete;
        std::vector<EnableCheck> list;
    };

    void Attach(std::unique_ptr<Component> component);
    // Recomputes the cached active and destroyed flags below the parent's, collecting the components
    // whose active state changed.
    void RefreshHierarchy(std::vector<EnableCheck>& changed);
    static void RunEnableChecks(const std::vector<EnableCheck>& checks);
    static void SyncEnabled(Component& c);

    World* _world;
    GameObject* _parent = nullptr;
    std::string _name;
    Lifetime _life;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    // Marks this object's lists and its ancestors' for making again at the next read.
    void Touch();
    // Whether the object counts while its parent does (shown and not being destroyed).
    bool Counts() const { return _activeSelf && !_destroyRequested; }
    // Makes the subtree's lists again where they are stale.
    void RefreshLists();

    ComponentSlots _slots;
    // The subtree's updatable components and touchable objects in world order, and how many of its
    // objects are live, all as if this object were live; a parent's lists are its own part followed
    // by its counting children's lists. A change below marks the path up to the top stale (an
    // ancestor of a stale object is always stale), so a frame pays only for what changed.
    std::vector<Component*> _flatComponents;
    std::vector<Component*> _flatLate;
    std::vector<GameObject*> _flatTouchable;
    std::uint32_t _liveCount = 1;
    bool _listsStale = true;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _destroyed = false;
};

}  // namespace pv
