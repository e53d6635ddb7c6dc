/*
 * Reads a growth rate from JSON and checks its sign; a missing member gives 0, not the old value.
 */
#include "game/economy/BalanceParameters.hpp"

#include "game/economy/BalanceJson.hpp"

namespace pv {

std::string BalanceParameters::Validate() const {
    // Negating >= makes NaN fail too.
    if (!(upgradesGrowthRate >= 0)) return "upgradesGrowthRate is negative";
    return {};
}

void from_json(const nlohmann::json& json, BalanceParameters& out) {
    BalanceParameters record;
    BalanceJson::ReadNumber(json, "upgradesGrowthRate", record.upgradesGrowthRate);
    out = record;
}

}  // namespace pv
