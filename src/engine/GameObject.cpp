#include "engine/GameObject.hpp"

#include <algorithm>

#include "engine/HitEpoch.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"

namespace pv {

GameObject::GameObject(Key, World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children before components, so nothing below outlives what it may still point at.
    _children.clear();
    _components.clear();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Touch();
    EnableChecks changed;
    RefreshHierarchy(changed.list);
    RunEnableChecks(changed.list);
}

namespace {
template <class T>
struct SpareLists {
    std::vector<std::vector<T>> lists;
    // Objects freed after it at exit (a world kept in a static) make their own lists.
    static inline bool gone = false;
    ~SpareLists() { gone = true; }
    static SpareLists& Get() {
        static SpareLists spare;
        return spare;
    }
};
}  // namespace

GameObject::EnableChecks::EnableChecks() {
    if (SpareLists<EnableCheck>::gone) return;
    auto& spare = SpareLists<EnableCheck>::Get().lists;
    if (spare.empty()) return;
    list = std::move(spare.back());
    spare.pop_back();
}

GameObject::EnableChecks::~EnableChecks() {
    if (SpareLists<EnableCheck>::gone) return;
    list.clear();
    SpareLists<EnableCheck>::Get().lists.push_back(std::move(list));
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Warning("[World] Layer " + std::to_string(layer) + " out of range 0..31 for '" + _name +
                     "'; keeping " + std::to_string(_layer));
        return;
    }
    if (layer == _layer) return;
    _layer = layer;
    // Lists of touchable objects by layer are made from the world's (Physics2D).
    Touch();
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    _world->Reparent(*this, parent, keepWorldPosition);
}

std::size_t GameObject::SiblingIndex() const {
    const auto& siblings = _world->SiblingsOf(*this);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& siblings = _world->SiblingsOf(*this);
    std::size_t from = SiblingIndex();
    index = std::min(index, siblings.size() - 1);
    auto first = siblings.begin();
    if (index < from) {
        std::rotate(first + static_cast<std::ptrdiff_t>(index), first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
    } else if (index > from) {
        std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(index) + 1);
    }
    if (index != from) {
        Touch();
        _world->_types.Reordered();
    }
}

GameObject* GameObject::FindChild(std::string_view path) const {
    GameObject* found = nullptr;
    const auto* level = &_children;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        found = nullptr;
        for (const auto& child : *level) {
            if (!child->_destroyed && child->_name == name) {
                found = child.get();
                break;
            }
        }
        if (!found) return nullptr;
        level = &found->_children;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return found;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _world->Attached(c);
    c.Awake();
    // The engine's components enter their slots in Awake.
    Touch();
    // Awake may have deactivated or destroyed the object; components are only freed at a flush.
    SyncEnabled(c);
}

void GameObject::Touch() {
    for (GameObject* o = this; o && !o->_listsStale; o = o->_parent) o->_listsStale = true;
    _world->_listsStale = true;
    HitEpoch::Bump();
}

void GameObject::RefreshLists() {
    if (!_listsStale) return;
    _flatComponents.clear();
    _flatLate.clear();
    _flatTouchable.clear();
    _liveCount = 1;
    for (const auto& c : _components) {
        if (c->_destroyRequested) continue;
        if (c->_passes & Component::kUpdatePass) _flatComponents.push_back(c.get());
        if (c->_passes & Component::kLatePass) _flatLate.push_back(c.get());
    }
    if (_slots.collider.count > 0) _flatTouchable.push_back(this);
    for (const auto& child : _children) {
        // Every stale child is made again, counting or not, so no stale object is left under a fresh one.
        child->RefreshLists();
        if (!child->Counts()) continue;
        _flatComponents.insert(_flatComponents.end(), child->_flatComponents.begin(),
                               child->_flatComponents.end());
        _flatLate.insert(_flatLate.end(), child->_flatLate.begin(), child->_flatLate.end());
        _flatTouchable.insert(_flatTouchable.end(), child->_flatTouchable.begin(),
                              child->_flatTouchable.end());
        _liveCount += child->_liveCount;
    }
    _listsStale = false;
}

void GameObject::RefreshHierarchy(std::vector<EnableCheck>& changed) {
    bool active = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    bool destroyed = _destroyRequested || (_parent && _parent->_destroyed);
    bool activeChanged = active != _activeInHierarchy;
    if (!activeChanged && destroyed == _destroyed) return;  // nothing below can change either
    _activeInHierarchy = active;
    _destroyed = destroyed;
    if (activeChanged) {
        for (const auto& c : _components) changed.push_back({c.get(), c->Life()});
    }
    for (const auto& child : _children) child->RefreshHierarchy(changed);
}

void GameObject::RunEnableChecks(const std::vector<EnableCheck>& checks) {
    for (const auto& check : checks) {
        if (check.life.Expired()) continue;
        SyncEnabled(*check.component);
    }
}

// The flags settle before any callback runs, so a callback that toggles objects again only causes
// the calls that bring each component to the final state.
void GameObject::SyncEnabled(Component& c) {
    bool want = c._gameObject->_activeInHierarchy && !c.IsDestroyed();
    if (want == c._enabledNotified) return;
    c._enabledNotified = want;
    if (want) {
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

}  // namespace pv
