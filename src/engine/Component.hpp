#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/Lifetime.hpp"

namespace pv {

class Component;
class GameObject;
class Transform;
class World;

// Whether a component type has a hook of its own (or of a base between it and Component). A hook
// that cannot be named from here (private, overloaded) counts as its own, so it is never skipped.
namespace ComponentHooks {
template <class T, class = void>
struct OwnsStart : std::true_type {};
template <class T>
struct OwnsStart<T, std::void_t<decltype(&T::Start)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Start), void (Component::*)()>> {};
template <class T, class = void>
struct OwnsUpdate : std::true_type {};
template <class T>
struct OwnsUpdate<T, std::void_t<decltype(&T::Update)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Update), void (Component::*)(float)>> {};
template <class T, class = void>
struct OwnsLateUpdate : std::true_type {};
template <class T>
struct OwnsLateUpdate<T, std::void_t<decltype(&T::LateUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)(float)>> {};
}  // namespace ComponentHooks

// A behaviour or renderer living on a GameObject. Made only through GameObject::AddComponent, which
// sets the owner after construction: anything that needs the object belongs in Awake, not in the
// constructor.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    // True from World::Destroy (of this component or of its object) until it is really removed.
    bool IsDestroyed() const;
    LifetimeRef Life() const { return _life.Ref(); }

    // dynamic_cast<T*>(this), found once for each class made through AddComponent: T sits at the
    // same place in every object of one class, so the lookups of GetComponent and of the world's
    // type lists cost an index instead of a walk of the class tree.
    template <class T>
    T* As() {
        if (_class == 0) return dynamic_cast<T*>(this);
        static std::vector<std::ptrdiff_t> places;  // by class: kUnknownPlace, kNotThere or T's place
        if (places.size() <= _class) places.resize(_class + 1, kUnknownPlace);
        std::ptrdiff_t& place = places[_class];
        if (place == kUnknownPlace) {
            T* found = dynamic_cast<T*>(this);
            place = found ? reinterpret_cast<char*>(found) - reinterpret_cast<char*>(this) : kNotThere;
            return found;
        }
        return place == kNotThere ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + place);
    }

    // Right after AddComponent.
    virtual void Awake() {}
    // Once, before the first Update; an object that starts inactive starts when it is first updated.
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    // When the object becomes active in the hierarchy, and after Awake if it already is.
    virtual void OnEnable() {}
    // When the object stops being active in the hierarchy, and before OnDestroy if it was.
    virtual void OnDisable() {}
    // When the component or its object is really removed at the end of the frame, children first.
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class TypeIndex;
    friend class World;

    // Which passes a component of type T takes part in: the update pass when it has any of Start,
    // Update or LateUpdate of its own (LateUpdate waits for Start), the late pass with LateUpdate.
    static constexpr std::ptrdiff_t kUnknownPlace = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNotThere = PTRDIFF_MIN + 1;
    // A number for each class of component, from 1; 0 is a component not made by AddComponent.
    template <class T>
    static std::uint32_t ClassOf() {
        static const std::uint32_t number = NextClass();
        return number;
    }
    static std::uint32_t NextClass();

    static constexpr std::uint8_t kUpdatePass = 1;
    static constexpr std::uint8_t kLatePass = 2;
    template <class T>
    static constexpr std::uint8_t PassesOf() {
        constexpr bool start = ComponentHooks::OwnsStart<T>::value;
        constexpr bool update = ComponentHooks::OwnsUpdate<T>::value;
        constexpr bool late = ComponentHooks::OwnsLateUpdate<T>::value;
        return static_cast<std::uint8_t>((start || update || late ? kUpdatePass : 0) |
                                         (late ? kLatePass : 0));
    }

    GameObject* _gameObject = nullptr;
    Lifetime _life;
    // Its place among the components its world has had (the order added), and the world's type
    // lists it is on.
    std::uint64_t _serial = 0;
    std::uint64_t _typeBits = 0;
    std::uint32_t _class = 0;
    std::uint8_t _passes = kUpdatePass | kLatePass;
    bool _started = false;
    // Whether the last call was OnEnable, so OnEnable and OnDisable always alternate.
    bool _enabledNotified = false;
    bool _destroyRequested = false;
    bool _destroyCalled = false;
};

}  // namespace pv
