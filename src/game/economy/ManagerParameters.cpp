/*
 * Loads one manager's rank and prices from JSON and checks them for negative numbers. Loading
 * doesn't call Validate, so the caller has to.
 */
#include "game/economy/ManagerParameters.hpp"

#include "game/economy/BalanceJson.hpp"
#include "game/economy/BalanceValidation.hpp"

namespace pv {

std::string ManagerParameters::Validate() const {
    return BalanceValidation::First({BalanceValidation::NotNegative(unlockRank, "unlockRank"),
                                     BalanceValidation::NotNegative(hirePrice, "hirePrice"),
                                     BalanceValidation::NoNegativeEntry(upgradePrices, "upgradePrices")});
}

void from_json(const nlohmann::json& json, ManagerParameters& out) {
    // Filled aside and moved over whole, so a reader that throws leaves out as it was.
    ManagerParameters record;
    BalanceJson::ReadNumber(json, "unlockRank", record.unlockRank);
    BalanceJson::ReadNumber(json, "hirePrice", record.hirePrice);
    BalanceJson::ReadNumberList(json, "upgradePrices", record.upgradePrices);
    out = std::move(record);
}

}  // namespace pv
