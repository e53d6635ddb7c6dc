/*
 * Reads one location's flying school balance from JSON and checks it; an empty string from
 * Validate means that the record can be used.
 */
#include "game/economy/FlyingSchoolBalanceParameters.hpp"

#include "game/economy/BalanceJson.hpp"
#include "game/economy/BalanceValidation.hpp"

namespace pv {

std::string FlyingSchoolBalanceParameters::Validate() const {
    return BalanceValidation::First({BalanceValidation::NotNegative(baseSchoolProfit, "baseSchoolProfit"),
                                     BalanceValidation::NotNegative(baseUpgradePrice, "baseUpgradePrice"),
                                     BalanceValidation::LevelMap(parameters, "parameters")});
}

// Fills a fresh record and moves it over at the end, so nothing of the old value lingers, and a
// read that throws leaves it untouched.
void from_json(const nlohmann::json& json, FlyingSchoolBalanceParameters& out) {
    FlyingSchoolBalanceParameters record;
    BalanceJson::ReadNumber(json, "baseSchoolProfit", record.baseSchoolProfit);
    BalanceJson::ReadNumber(json, "baseUpgradePrice", record.baseUpgradePrice);
    BalanceJson::ReadLevelMap(json, "parameters", record.parameters);
    out = std::move(record);
}

}  // namespace pv
