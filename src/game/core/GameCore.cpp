/*
 * Holds the module registry in one process-wide state and delivers hooks to the listeners named in
 * the tables. RegisterModules works in phases: provided objects, created classes, class-wide
 * references, then Initialize, so an Initialize runs after registration and injection are over. It
 * also stores the roots that NotifyListeners hands to world-object listeners; until then that list
 * is empty. Custom tables have to be set with UseTables before registration, as the default ones
 * are built on first need.
 */
#include "game/core/GameCore.hpp"

#include <chrono>
#include <optional>

#include "engine/Log.hpp"

namespace pv {
namespace {

// `modules` keeps registration order in plain pointers, and `owned` holds just the objects created
// from the class table. Growing `owned` moves the unique_ptrs, not the objects, so the plain
// pointers stay valid.
struct Registry {
    std::vector<std::pair<std::string, IModule*>> modules;
    std::vector<std::unique_ptr<IModule>> owned;
    std::vector<Handle<GameObject>> roots;
    std::optional<GameTables> tables;
};

Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

void GameCore::UseTables(GameTables tables) { State().tables = std::move(tables); }

// The reference points into the registry, so it must not be kept across Reset.
const GameTables& GameCore::Tables() {
    auto& state = State();
    if (!state.tables) state.tables = GameTables::Default();
    return *state.tables;
}

// The plain pointers go before the objects they point to, so the list holds no dead module while
// `owned` is being emptied.
void GameCore::Reset() {
    auto& state = State();
    state.modules.clear();
    state.owned.clear();
    state.roots.clear();
    state.tables.reset();
}

const std::vector<std::pair<std::string, IModule*>>& GameCore::Modules() { return State().modules; }

bool GameCore::HasModule(const std::string& name) {
    for (auto& [key, module] : State().modules)
        if (key == name) return true;
    return false;
}

// A null result means either an unknown name or a name registered with a null object; HasModule
// tells the two apart.
IModule* GameCore::FindModule(const std::string& name) {
    for (auto& [key, module] : State().modules)
        if (key == name) return module;
    return nullptr;
}

// The first registration of a name wins. A null instance is accepted and still occupies the name.
void GameCore::AddModule(const std::string& name, IModule* instance) {
    if (HasModule(name)) {
        Log::Error("[Inject] Module " + name + " already registered!");
        return;
    }
    State().modules.emplace_back(name, instance);
}

void GameCore::RegisterModules(GameManager& manager, std::vector<Handle<GameObject>> roots) {
    auto& state = State();
    // Even a single module added by hand beforehand stops registration here; Reset opens the way
    // again.
    if (!state.modules.empty()) {
        Log::Error("[Inject] Modules already registered!");
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    const GameTables& tables = Tables();
    state.roots = std::move(roots);

    // Provided modules go first, so a created class with the same name is the one refused.
    for (const auto& provided : tables.providedModules) AddModule(provided.className, provided.get(manager));

    for (const auto& moduleClass : tables.moduleClasses) {
        if (moduleClass.isAbstract || !moduleClass.create) {
            Log::Error("[Inject] Module cannot be abstract! Class " + moduleClass.fullName);
            continue;
        }
        if (HasModule(moduleClass.name)) {  // refused without creating a second object
            AddModule(moduleClass.name, nullptr);
            continue;
        }
        state.owned.push_back(moduleClass.create());
        AddModule(moduleClass.name, state.owned.back().get());
    }

    for (const auto& reference : tables.moduleReferences) {
        if (!reference.isStatic) {
            Log::Error("[Inject] Injectable variable must be static! Value won't be loaded. Incorrect field: " +
                       reference.referenceName + " in class " + reference.declaringClassFull);
            continue;
        }
        // The name is checked first, so `assign` runs just for registered modules. A registered
        // null object still reaches it, and references built by ModuleRef accept that as a
        // success.
        bool ok = HasModule(reference.moduleClass) && reference.assign(FindModule(reference.moduleClass));
        if (!ok) {
            Log::Error("[Inject] Couldn't load " + reference.moduleClass + " " + reference.referenceName +
                       " in class " + reference.declaringClass + ". Make sure " + reference.moduleClass +
                       " is registered as module in GameManager!");
        }
    }

    // Copy: an Initialize may register nothing, but it must not see a list that moves under it.
    auto modules = state.modules;
    for (auto& [name, module] : modules) {
        // The cast gives null for an empty provided module as well as for one without the
        // interface, so both are passed over.
        if (auto* initializable = dynamic_cast<IInitializableModule*>(module)) initializable->Initialize();
    }

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    Log::Info("[Game Core] Modules loaded in " + std::to_string(elapsed) + "ms");
}

void GameCore::NotifyListeners(HookKind hook) {
    const GameTables& tables = Tables();
    const auto& roots = State().roots;
    // Listeners run in table order; filtering by hook keeps that order among those that match.
    for (const auto& listener : tables.hookListeners) {
        if (listener.hook != hook) continue;
        if (listener.isAbstract) {
            Log::Error("[Remote Config] Methods in abstract classes are not supported! " + listener.functionName +
                       "() in class " + listener.className);
        } else if (listener.isWorldObject && listener.callOnObjects) {
            listener.callOnObjects(roots);
        } else if (listener.isStatic && listener.callStatic) {
            listener.callStatic();
        } else {
            Log::Error("[Remote Config] Per-object functions of classes that are not world objects are not supported! " +
                       listener.functionName + "() in class " + listener.className);
        }
    }
}

const char* HookKindName(HookKind kind) {
    switch (kind) {
        case HookKind::OnLocationLoad: return "OnLocationLoad";
        case HookKind::OnLocationReady: return "OnLocationReady";
        case HookKind::OnLocationDestroy: return "OnLocationDestroy";
        case HookKind::OnGameReady: return "OnGameReady";
        case HookKind::OnRemoteVariablesInitialized: return "OnRemoteVariablesInitialized";
        case HookKind::OnConfigRefreshed: return "OnConfigRefreshed";
    }
    return "?";
}

}  // namespace pv
