#pragma once

#include <memory>

namespace pv {

class LifetimeRef;

// Owned by anything that callbacks may point at (a component, a module, a window). When it dies,
// every LifetimeRef taken from it reports expired, so a timer, tween, task or subscription that
// outlives its target skips the call instead of touching freed memory.
class Lifetime {
public:
    Lifetime() : _alive(std::make_shared<char>(1)) {}
    ~Lifetime() = default;
    // A copy is a new life: copying an object must not make callbacks of the original reach the copy.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    Lifetime(Lifetime&&) noexcept : Lifetime() {}
    Lifetime& operator=(Lifetime&&) noexcept { return *this; }

    // Ends the life early (the owner stays in memory but must no longer be called back).
    void End() { _alive = std::make_shared<char>(1); }

    LifetimeRef Ref() const;

private:
    friend class LifetimeRef;
    std::shared_ptr<char> _alive;
};

// A weak view of a Lifetime. A default-constructed ref means "no owner": it never expires.
class LifetimeRef {
public:
    LifetimeRef() = default;
    bool HasOwner() const { return _hasOwner; }
    bool Expired() const { return _hasOwner && _alive.expired(); }
    bool Alive() const { return !Expired(); }

private:
    friend class Lifetime;
    explicit LifetimeRef(const std::shared_ptr<char>& alive) : _alive(alive), _hasOwner(true) {}
    std::weak_ptr<char> _alive;
    bool _hasOwner = false;
};

inline LifetimeRef Lifetime::Ref() const { return LifetimeRef(_alive); }

}  // namespace pv
