#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/World.hpp"
#include "game/core/HookKind.hpp"
#include "game/core/IModule.hpp"
#include "game/core/RemoteVariable.hpp"

namespace pv {

class GameManager;

// A class the registry creates and registers under its simple name.
struct ModuleClassInfo {
    std::string name;      // simple class name, the registry key
    std::string fullName;  // with namespace, for messages
    bool isAbstract = false;
    std::function<std::unique_ptr<IModule>()> create;
};

// A member of the game manager whose object is registered under the member's declared class name.
struct ProvidedModuleInfo {
    std::string className;
    std::string memberName;
    std::function<IModule*(GameManager&)> get;
};

// A declared module reference.
struct ModuleReferenceInfo {
    std::string moduleClass;
    std::string referenceName;
    std::string declaringClass;      // simple name
    std::string declaringClassFull;  // with namespace
    bool isStatic = true;
    // Sets the reference from the registered object (which may be empty); false when the object is
    // not of the declared class.
    std::function<bool(IModule*)> assign;
};

// One function carrying one hook marker.
struct HookListenerInfo {
    HookKind hook;
    std::string className;
    std::string functionName;
    bool isAbstract = false;
    bool isWorldObject = false;
    bool isStatic = false;
    std::function<void()> callStatic;
    // Calls the function on every live object of the class below the given roots, in world order.
    std::function<void(const std::vector<Handle<GameObject>>& roots)> callOnObjects;
};

// Everything the registry learns about the game, as explicit lists in their binding orders.
struct GameTables {
    std::vector<ProvidedModuleInfo> providedModules;
    std::vector<ModuleClassInfo> moduleClasses;
    std::vector<ModuleReferenceInfo> moduleReferences;
    std::vector<HookListenerInfo> hookListeners;
    std::vector<RemoteVariableInfo> remoteVariables;

    // The game's own tables; the composition root (src/game/boot) defines them, so the registry
    // knows no class above it.
    static GameTables Default();
};

template <class T>
ModuleClassInfo ModuleClass(std::string name, std::string fullName) {
    ModuleClassInfo info;
    info.name = std::move(name);
    info.fullName = std::move(fullName);
    info.isAbstract = std::is_abstract_v<T>;
    if constexpr (!std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<IModule>(std::make_unique<T>()); };
    return info;
}

template <class M>
ModuleReferenceInfo ModuleRef(M** field, std::string moduleClass, std::string referenceName,
                              std::string declaringClass, std::string declaringClassFull) {
    ModuleReferenceInfo info;
    info.moduleClass = std::move(moduleClass);
    info.referenceName = std::move(referenceName);
    info.declaringClass = std::move(declaringClass);
    info.declaringClassFull = std::move(declaringClassFull);
    info.assign = [field](IModule* module) -> bool {
        if (module == nullptr) {
            *field = nullptr;
            return true;
        }
        M* typed = dynamic_cast<M*>(module);
        if (typed == nullptr) return false;
        *field = typed;
        return true;
    };
    return info;
}

inline ModuleReferenceInfo PerObjectModuleRef(std::string moduleClass, std::string referenceName,
                                              std::string declaringClass, std::string declaringClassFull) {
    ModuleReferenceInfo info;
    info.moduleClass = std::move(moduleClass);
    info.referenceName = std::move(referenceName);
    info.declaringClass = std::move(declaringClass);
    info.declaringClassFull = std::move(declaringClassFull);
    info.isStatic = false;
    return info;
}

// A per-object listener on a world-object (component) class.
// `Fn` may be a member of a base of T: a hook of a shared base runs on each kind's own objects.
template <class T, auto Fn>
HookListenerInfo ObjectListener(HookKind hook, std::string className, std::string functionName) {
    HookListenerInfo info;
    info.hook = hook;
    info.className = std::move(className);
    info.functionName = std::move(functionName);
    info.isAbstract = std::is_abstract_v<T>;
    info.isWorldObject = true;
    info.callOnObjects = [](const std::vector<Handle<GameObject>>& roots) {
        for (T* object : World::FindAllObjectsOfType<T>(roots)) (object->*Fn)();
    };
    return info;
}

inline HookListenerInfo StaticListener(HookKind hook, std::string className, std::string functionName,
                                       std::function<void()> fn) {
    HookListenerInfo info;
    info.hook = hook;
    info.className = std::move(className);
    info.functionName = std::move(functionName);
    info.isStatic = true;
    info.callStatic = std::move(fn);
    return info;
}

}  // namespace pv
