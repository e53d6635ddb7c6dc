#pragma once

namespace pv {

// Base of every module object, so the registry can hold them uniformly and check a reference's
// declared class when it injects.
class IModule {
public:
    virtual ~IModule() = default;
};

// Modules that need a set-up call once every module reference is filled.
class IInitializableModule {
public:
    virtual ~IInitializableModule() = default;
    virtual void Initialize() = 0;
};

}  // namespace pv
