/*
 * Loads the reception balance of one stage from JSON and checks that profit, prices and level
 * records are usable. Fields are read one by one under the same names that Validate puts into its
 * problem texts.
 */
#include "game/economy/ReceptionBalanceParameters.hpp"

#include "game/economy/BalanceJson.hpp"
#include "game/economy/BalanceValidation.hpp"

namespace pv {

std::string ReceptionBalanceParameters::Validate() const {
    return BalanceValidation::First({BalanceValidation::NotNegative(baseServiceProfit, "baseServiceProfit"),
                                     BalanceValidation::NotNegative(baseUpgradePrice, "baseUpgradePrice"),
                                     BalanceValidation::NoNegativeEntry(birdsPrices, "birdsPrices"),
                                     BalanceValidation::LevelMap(parameters, "parameters")});
}

void from_json(const nlohmann::json& json, ReceptionBalanceParameters& out) {
    // A local record takes the values first, so out is replaced in one step or, if a reader
    // throws, not at all.
    ReceptionBalanceParameters record;
    BalanceJson::ReadNumber(json, "baseServiceProfit", record.baseServiceProfit);
    BalanceJson::ReadNumber(json, "baseUpgradePrice", record.baseUpgradePrice);
    BalanceJson::ReadNumberList(json, "birdsPrices", record.birdsPrices);
    BalanceJson::ReadLevelMap(json, "parameters", record.parameters);
    out = std::move(record);
}

}  // namespace pv
