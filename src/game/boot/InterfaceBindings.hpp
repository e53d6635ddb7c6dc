#pragma once

#include <vector>

#include "game/core/GameTables.hpp"
#include "game/core/RemoteVariable.hpp"

namespace pv {

// The interface's rows of the binding tables, kept apart from the world's so each piece of the
// interface adds its own here. Their call order comes from HookOrder.cpp like every other row.
void AppendInterfaceModuleReferences(std::vector<ModuleReferenceInfo>& out);
void AppendInterfaceListeners(std::vector<HookListenerInfo>& out);
void AppendInterfaceRemoteVariables(std::vector<RemoteVariableInfo>& out);

}  // namespace pv
