#pragma once

#include <vector>

#include "game/core/GameTables.hpp"

namespace pv {

// The tutorial's rows of the binding tables: the module references its steps and the rank-up window
// hold, and the three served-bird counts of its steps.
void AppendTutorialModuleReferences(std::vector<ModuleReferenceInfo>& out);
void AppendTutorialRemoteVariables(std::vector<RemoteVariableInfo>& out);

}  // namespace pv
