#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/economy/MultiplicableBalanceParameters.hpp"

namespace pv {

// Flying school balance of one location.
struct FlyingSchoolBalanceParameters {
    // Coins per graduating bird at level 1, before the booster.
    double baseSchoolProfit = 0;
    // Level 1 to 2.
    double baseUpgradePrice = 0;
    std::map<int, MultiplicableBalanceParameters> parameters;

    std::string Validate() const;
};

void from_json(const nlohmann::json& json, FlyingSchoolBalanceParameters& out);

}  // namespace pv
