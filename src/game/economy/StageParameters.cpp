/*
 * Loads the unlock conditions of one stage from JSON and checks that none of the numbers is
 * negative. Each number is checked on its own; the two ranks are not compared with each other.
 */
#include "game/economy/StageParameters.hpp"

#include "game/economy/BalanceJson.hpp"
#include "game/economy/BalanceValidation.hpp"

namespace pv {

std::string StageParameters::Validate() const {
    return BalanceValidation::First({BalanceValidation::NotNegative(unlockRank, "unlockRank"),
                                     BalanceValidation::NotNegative(adUnlockRank, "adUnlockRank"),
                                     BalanceValidation::NotNegative(adsAmount, "adsAmount"),
                                     BalanceValidation::NotNegative(coinsPrice, "coinsPrice"),
                                     BalanceValidation::NotNegative(diamondsPrice, "diamondsPrice")});
}

void from_json(const nlohmann::json& json, StageParameters& out) {
    StageParameters record;
    BalanceJson::ReadNumber(json, "unlockRank", record.unlockRank);
    BalanceJson::ReadNumber(json, "adUnlockRank", record.adUnlockRank);
    BalanceJson::ReadNumber(json, "adsAmount", record.adsAmount);
    BalanceJson::ReadNumber(json, "coinsPrice", record.coinsPrice);
    BalanceJson::ReadNumber(json, "diamondsPrice", record.diamondsPrice);
    // A plain copy is enough: the struct holds only numbers, so moving would save nothing.
    out = record;
}

}  // namespace pv
