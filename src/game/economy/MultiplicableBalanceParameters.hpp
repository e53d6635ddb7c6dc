#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/economy/BalanceParameters.hpp"

namespace pv {

// A profit milestone: at its own level the value jumps by `multiplier`; from the next level on it
// grows by `growthRate` until the next milestone.
struct MultiplicableBalanceParameters : BalanceParameters {
    float growthRate = 0;
    float multiplier = 0;

    MultiplicableBalanceParameters() = default;
    MultiplicableBalanceParameters(float growthRate_, float upgradesGrowthRate_, float multiplier_)
        : BalanceParameters{upgradesGrowthRate_}, growthRate(growthRate_), multiplier(multiplier_) {}

    std::string Validate() const;
};

void from_json(const nlohmann::json& json, MultiplicableBalanceParameters& out);

}  // namespace pv
