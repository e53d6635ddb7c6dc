#pragma once

#include "engine/Lifetime.hpp"

namespace pv {

// Holds the platform service a backend installed (an opener, haptics, a reachability probe): a service
// that dies is dropped by itself, so the game never calls into a freed backend.
template <class T>
class InstalledSlot {
public:
    T* Get() {
        if (_service != nullptr && _life.Alive()) return _service;
        _service = nullptr;
        return nullptr;
    }
    void Set(T* service) {
        _service = service;
        _life = service != nullptr ? service->Life() : LifetimeRef();
    }

private:
    T* _service = nullptr;
    LifetimeRef _life;
};

}  // namespace pv
