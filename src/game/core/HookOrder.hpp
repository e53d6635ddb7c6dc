#pragma once

#include <vector>

#include "game/core/HookKind.hpp"

namespace pv {

struct HookOrderRow {
    HookKind hook;
    const char* className;
    const char* functionName;
};

// Every hook listener of the game in its binding call order, whether or not its class is built yet.
const std::vector<HookOrderRow>& HookListenerOrder();

struct ModuleOrderRow {
    const char* name;
    bool provided;  // held by the game manager rather than created by the registry
};

// The fourteen modules in registration order.
const std::vector<ModuleOrderRow>& ModuleOrder();

}  // namespace pv
