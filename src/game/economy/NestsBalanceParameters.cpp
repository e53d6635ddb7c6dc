/*
 * Loads the nest balance of one stage from JSON and checks its prices and level records. An empty
 * string from Validate means no problem was found.
 */
#include "game/economy/NestsBalanceParameters.hpp"

#include "game/economy/BalanceJson.hpp"
#include "game/economy/BalanceValidation.hpp"

namespace pv {

std::string NestsBalanceParameters::Validate() const {
    return BalanceValidation::First({BalanceValidation::NoNegativeEntry(nestsPrices, "nestsPrices"),
                                     BalanceValidation::NotNegative(baseUpgradePrice, "baseUpgradePrice"),
                                     BalanceValidation::LevelMap(parameters, "parameters")});
}

void from_json(const nlohmann::json& json, NestsBalanceParameters& out) {
    // Starting from a fresh record keeps prices and level entries already in out from mixing with
    // the new ones.
    NestsBalanceParameters record;
    BalanceJson::ReadNumberList(json, "nestsPrices", record.nestsPrices);
    BalanceJson::ReadNumber(json, "baseUpgradePrice", record.baseUpgradePrice);
    BalanceJson::ReadLevelMap(json, "parameters", record.parameters);
    out = std::move(record);
}

}  // namespace pv
