#pragma once

#include <type_traits>

#include "engine/Lifetime.hpp"

namespace pv {

// A non-owning reference to a Component or GameObject that turns null once its target has really been
// removed (at the end of the frame of its Destroy). Keep one instead of a raw pointer wherever the
// holder may outlive the target: timers, tweens, tasks, saved lists of birds.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) : _target(target), _life(target ? target->Life() : LifetimeRef()) {}
    Handle(T& target) : _target(&target), _life(target.Life()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : _target(other._target), _life(other._life) {}

    T* Get() const { return _target && !_life.Expired() ? _target : nullptr; }
    bool Valid() const { return Get() != nullptr; }
    explicit operator bool() const { return Valid(); }
    // Only after checking Valid(): a dead target is not reachable through the handle.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() { *this = Handle(); }

    // By live target: every dead handle equals the null handle, and a stale handle never equals a
    // new object that happens to reuse the address.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return Get() == other.Get();
    }

private:
    template <class U>
    friend class Handle;
    T* _target = nullptr;
    LifetimeRef _life;
};

}  // namespace pv
