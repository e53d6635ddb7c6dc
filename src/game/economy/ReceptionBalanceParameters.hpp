#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/economy/MultiplicableBalanceParameters.hpp"

namespace pv {

// Reception desk balance of one stage.
struct ReceptionBalanceParameters {
    // Coins per served bird at level 1, before bonuses.
    double baseServiceProfit = 0;
    // Level 1 to 2.
    double baseUpgradePrice = 0;
    // Entry k - 1: the price of the next bird kind when k kinds are unlocked at the desk.
    std::vector<double> birdsPrices;
    std::map<int, MultiplicableBalanceParameters> parameters;

    std::string Validate() const;
};

void from_json(const nlohmann::json& json, ReceptionBalanceParameters& out);

}  // namespace pv
