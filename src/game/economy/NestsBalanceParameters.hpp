#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/economy/BalanceParameters.hpp"

namespace pv {

// Nest balance of one stage.
struct NestsBalanceParameters {
    // Entry k: the price of the next nest once k nests of the stage have been bought.
    std::vector<double> nestsPrices;
    // Level 1 to 2.
    double baseUpgradePrice = 0;
    std::map<int, BalanceParameters> parameters;

    std::string Validate() const;
};

void from_json(const nlohmann::json& json, NestsBalanceParameters& out);

}  // namespace pv
