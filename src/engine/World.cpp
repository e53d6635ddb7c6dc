#include "engine/World.hpp"

#include <algorithm>

#include "engine/HitEpoch.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

// Clears a flag on scope exit, so a throwing component does not leave the world locked.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : _flag(flag) { _flag = true; }
    ~FlagScope() { _flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& _flag;
};

}  // namespace

// Checked again per component during a pass: an earlier component may have hidden or destroyed it.
bool World::Runnable(const Component& c) {
    const GameObject& o = *c._gameObject;
    return !c._destroyRequested && !o._destroyed && o._activeInHierarchy;
}

World::~World() {
    // OnDestroy may make new top-level objects; a few rounds catch them without looping forever on a
    // component that always does.
    for (int round = 0; round < 4 && !_roots.empty(); ++round) {
        for (const auto& root : _roots) Destroy(*root);
        FlushDestroyed();
    }
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    if (parent && &parent->GetWorld() != this) {
        Log::Error("[World] '" + name + "' cannot be created under '" + parent->Name() +
                   "' of another world; it goes to the top level");
        parent = nullptr;
    }
    auto object = std::make_unique<GameObject>(GameObject::Key(), *this, std::move(name));
    GameObject& ref = *object;
    if (parent) {
        ref._parent = parent;
        ref._transform._parent = &parent->_transform;
        // Under a hidden or dying parent the flags start from the parent's; nothing has components yet.
        ref._activeInHierarchy = parent->_activeInHierarchy;
        ref._destroyed = parent->_destroyed;
        parent->_children.push_back(std::move(object));
    } else {
        _roots.push_back(std::move(object));
    }
    // A new object starts stale, so its parent's path is marked from the parent.
    if (parent) parent->Touch();
    _listsStale = true;
    HitEpoch::Bump();
    return ref;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& root : _roots) {
        if (!root->_destroyed) out.push_back(root.get());
    }
    return out;
}

std::vector<Handle<GameObject>> World::RootHandles() const {
    std::vector<Handle<GameObject>> out;
    out.reserve(_roots.size());
    for (const auto& root : _roots) {
        if (!root->_destroyed) out.emplace_back(*root);
    }
    return out;
}

GameObject* World::FindObject(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->_destroyed || root->_name != name) continue;
        if (slash == std::string_view::npos) return root.get();
        return root->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(const GameObject& object) {
    return object._parent ? object._parent->_children : _roots;
}

void World::Reparent(GameObject& object, GameObject* parent, bool keepWorldPosition) {
    if (parent == object._parent) return;
    if (parent && parent->_world != this) {
        Log::Error("[World] '" + object._name + "' cannot move under '" + parent->_name +
                   "' of another world");
        return;
    }
    if (object._destroyed || (parent && parent->_destroyed)) {
        Log::Warning("[World] '" + object._name + "' cannot move: it or its new parent is being destroyed");
        return;
    }
    for (const GameObject* p = parent; p; p = p->_parent) {
        if (p == &object) {
            Log::Error("[World] '" + object._name + "' cannot move under its own descendant '" +
                       parent->_name + "'");
            return;
        }
    }

    Transform& t = object._transform;
    Vector3 position = t.Position();
    float rotation = t.Rotation();
    Vector2 scale = t.LossyScale();

    if (object._parent) object._parent->Touch();
    _listsStale = true;
    HitEpoch::Bump();
    auto& from = SiblingsOf(object);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    (parent ? parent->_children : _roots).push_back(std::move(owned));
    object._parent = parent;
    t._parent = parent ? &parent->_transform : nullptr;
    // The object's own lists do not depend on where it hangs; its new ancestors' do.
    if (parent) parent->Touch();
    _types.Reordered();

    if (keepWorldPosition) {
        t.SetPosition(position);
        t.SetRotation(rotation);
        Vector2 parentScale = parent ? parent->_transform.LossyScale() : Vector2::One();
        // A zero parent scale cannot be divided out; keep the local scale then.
        if (parentScale.x != 0.0f && parentScale.y != 0.0f) {
            t.SetLocalScale({scale.x / parentScale.x, scale.y / parentScale.y});
        }
    }

    GameObject::EnableChecks changed;
    object.RefreshHierarchy(changed.list);
    GameObject::RunEnableChecks(changed.list);
}

void World::Destroy(GameObject& object) {
    if (object._destroyed) return;
    object._destroyRequested = true;
    object.Touch();
    std::vector<GameObject::EnableCheck> none;
    object.RefreshHierarchy(none);  // the active state is unchanged, so this collects nothing
    _pending.push_back({&object, nullptr, object.Life()});
}

void World::Destroy(Component& component) {
    if (component.IsDestroyed()) return;
    component._destroyRequested = true;
    component._gameObject->Touch();
    _pending.push_back({nullptr, &component, component.Life()});
}

void World::FlushDestroyed() {
    if (_updating) {
        Log::Error("[World] FlushDestroyed called during an update pass; it runs at the end of the frame");
        return;
    }
    if (_flushing) return;  // the running flush picks up whatever was added
    FlagScope flushing(_flushing);
    while (HasPendingDestroys()) {
        _flushBatch.clear();
        _flushBatch.swap(_pending);
        // In the order requested. Whatever lies below something else being destroyed goes with it,
        // children first; a request whose target already went is skipped through its life.
        for (const auto& p : _flushBatch) {
            if (p.life.Expired()) continue;
            if (p.component) {
                if (!p.component->_gameObject->_destroyed) RemoveComponent(*p.component);
            } else if (!p.object->_parent || !p.object->_parent->_destroyed) {
                RemoveObject(*p.object);
            }
        }
    }
    _flushBatch.clear();
}

void World::RemoveComponent(Component& c) {
    if (c._enabledNotified) {
        c._enabledNotified = false;
        c.OnDisable();
    }
    if (!c._destroyCalled) {
        c._destroyCalled = true;
        c.OnDestroy();
    }
    auto& list = c._gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> dead = std::move(*it);
    list.erase(it);
    c._gameObject->Touch();
}

void World::RemoveObject(GameObject& object) {
    // First as if deactivated: OnDisable top-down on whatever was enabled.
    _flushList.clear();
    CollectSubtree(object, false, _flushList);
    for (Component* c : _flushList) {
        if (!c->_enabledNotified) continue;
        c->_enabledNotified = false;
        c->OnDisable();
    }
    // Then OnDestroy bottom-up, again while the callbacks keep adding objects or components below.
    for (;;) {
        _flushList.clear();
        CollectSubtree(object, true, _flushList);
        if (_flushList.empty()) break;
        for (Component* c : _flushList) {
            if (c->_destroyCalled) continue;
            c->_destroyCalled = true;
            c->OnDestroy();
        }
    }
    _flushList.clear();
    auto& siblings = SiblingsOf(object);
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) return;
    // Out of the tree first, freed after: a destructor that touches the tree finds it consistent.
    if (object._parent) object._parent->Touch();
    _listsStale = true;
    HitEpoch::Bump();
    std::unique_ptr<GameObject> dead = std::move(*it);
    siblings.erase(it);
}

void World::CollectSubtree(GameObject& object, bool forDestroy, std::vector<Component*>& out) {
    if (!forDestroy) {
        for (const auto& c : object._components) {
            if (c->_enabledNotified) out.push_back(c.get());
        }
    }
    for (const auto& child : object._children) CollectSubtree(*child, forDestroy, out);
    if (forDestroy) {
        for (const auto& c : object._components) {
            if (!c->_destroyCalled) out.push_back(c.get());
        }
    }
}

void World::Attached(Component& c) {
    c._serial = ++_serial;
    _types.Added(c);
}

void World::RefreshLists() const {
    if (!_listsStale) return;
    _runnable.clear();
    _runnableLate.clear();
    _touchable.clear();
    for (const auto& root : _roots) {
        root->RefreshLists();
        if (!root->Counts()) continue;
        _runnable.insert(_runnable.end(), root->_flatComponents.begin(), root->_flatComponents.end());
        _runnableLate.insert(_runnableLate.end(), root->_flatLate.begin(), root->_flatLate.end());
        _touchable.insert(_touchable.end(), root->_flatTouchable.begin(), root->_flatTouchable.end());
    }
    static std::uint64_t stamps = 0;
    _touchableStamp = ++stamps;
    _listsStale = false;
}

const std::vector<GameObject*>& World::TouchableObjects() const {
    RefreshLists();
    return _touchable;
}

std::uint32_t World::PlaceOf(const GameObject& object) const {
    if (object._destroyed || !object._activeInHierarchy) return kNoPlace;
    RefreshLists();
    // Before it: its parent, the parent's live objects before it, and so on up.
    std::uint32_t place = 0;
    for (const GameObject* o = &object; o; o = o->_parent) {
        for (const auto& s : o->_parent ? o->_parent->_children : _roots) {
            if (s.get() == o) break;
            if (s->Counts()) place += s->_liveCount;
        }
        if (o->_parent) ++place;
    }
    return place;
}

const std::vector<TypeIndex::Member>& World::Indexed(int type, TypeIndex::Cast cast) const {
    if (!_types.Tracks(type)) _types.Track(type, cast, _roots);
    return _types.Members(type);
}

void World::UpdateAll(float dt) {
    if (_updating) {
        Log::Error("[World] UpdateAll called during an update pass; ignored");
        return;
    }
    FlagScope updating(_updating);
    RefreshLists();
    _snapshot.assign(_runnable.begin(), _runnable.end());
    for (Component* c : _snapshot) {
        if (!Runnable(*c)) continue;
        if (!c->_started) {
            c->_started = true;
            c->Start();
            if (!Runnable(*c)) continue;
        }
        c->Update(dt);
    }
}

void World::LateUpdateAll(float dt) {
    if (_updating) {
        Log::Error("[World] LateUpdateAll called during an update pass; ignored");
        return;
    }
    FlagScope updating(_updating);
    RefreshLists();
    _snapshot.assign(_runnableLate.begin(), _runnableLate.end());
    for (Component* c : _snapshot) {
        if (c->_started && Runnable(*c)) c->LateUpdate(dt);
    }
}

}  // namespace pv
