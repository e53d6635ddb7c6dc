#pragma once

#include <vector>

#include "game/core/GameTables.hpp"

namespace pv {

// The bindings of the services, the offline earnings, the booster and the missions: their module
// classes, module references, hook listeners and remote variables. GameTables takes them in.
void AppendServiceModuleClasses(std::vector<ModuleClassInfo>& out);
void AppendServiceReferences(std::vector<ModuleReferenceInfo>& out);
void AppendServiceListeners(std::vector<HookListenerInfo>& out);
// The offline-bonus and booster values come right after the ranks, as the balance lists them.
void AppendRewardRemoteVariables(std::vector<RemoteVariableInfo>& out);
void AppendMissionRemoteVariables(std::vector<RemoteVariableInfo>& out);

}  // namespace pv

namespace pv {

// Forgets the class-wide state of the services, the offline earnings, the booster and the missions
// (tests start a new run in the same process).
void ResetServiceStatics();

}  // namespace pv
