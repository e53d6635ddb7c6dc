#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameTables.hpp"

namespace pv {

// The module registry: one object per module, class-wide references filled from it, and the hook
// notifications delivered in the binding orders of the tables.
class GameCore {
public:
    // Registers, injects and initialises, once. `roots` are the world's top-level objects that later
    // notifications search below.
    static void RegisterModules(GameManager& manager, std::vector<Handle<GameObject>> roots);
    static void AddModule(const std::string& name, IModule* instance);
    static void NotifyListeners(HookKind hook);
    // The registered object of a name, or nullptr (also for an empty provided module).
    static IModule* FindModule(const std::string& name);
    static bool HasModule(const std::string& name);
    static const std::vector<std::pair<std::string, IModule*>>& Modules();

    // The tables the next RegisterModules uses; the game's own by default.
    static void UseTables(GameTables tables);
    static const GameTables& Tables();

    // Empties the registry and forgets the tables (tests and the end of the program).
    static void Reset();
};

}  // namespace pv
