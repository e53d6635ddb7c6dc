#pragma once

#include <vector>

#include "game/core/RemoteVariable.hpp"

namespace pv {

// The balance variables of the nests, reception desks and flying school, in declaration order.
void AppendEconomyRemoteVariables(std::vector<RemoteVariableInfo>& out);

}  // namespace pv
