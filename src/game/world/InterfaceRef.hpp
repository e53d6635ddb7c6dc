#pragma once

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Lifetime.hpp"

namespace pv {

// An object of the level named in a field, and the component on it that provides interface I. The
// component is looked up when first needed and remembered while it lives, so a part whose provider
// arrives later (or is replaced) is still found.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(GameObject* object) : _object(object) {}

    GameObject* Object() const { return _object.Get(); }
    explicit operator bool() const { return _object.Valid(); }

    // Null while the object has no such component (or is gone).
    I* Get() const {
        if (_cached != nullptr && !_life.Expired()) return _cached;
        _cached = nullptr;
        GameObject* object = _object.Get();
        if (object == nullptr) return nullptr;
        I* found = object->GetComponent<I>();
        if (found == nullptr) return nullptr;
        if (auto* component = dynamic_cast<Component*>(found)) {
            _cached = found;
            _life = component->Life();
        }
        return found;
    }

    void SetActive(bool active) const {
        if (GameObject* object = _object.Get()) object->SetActive(active);
    }

private:
    Handle<GameObject> _object;
    mutable I* _cached = nullptr;
    mutable LifetimeRef _life;
};

}  // namespace pv
