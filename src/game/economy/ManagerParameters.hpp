#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace pv {

// Prices of one manager.
struct ManagerParameters {
    // Rank from which the manager can be hired.
    int unlockRank = 0;
    double hirePrice = 0;
    // Entry L - 1: the price of the upgrade from level L.
    std::vector<double> upgradePrices;

    std::string Validate() const;
};

void from_json(const nlohmann::json& json, ManagerParameters& out);

}  // namespace pv
