#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace pv {

// Coin rewards by rank (airship, rank-up).
struct RewardParameters {
    // Entry r - 1: the fixed reward at rank r.
    std::vector<double> explicitRewards;
    // Share of the current rank's experience threshold paid where no fixed reward applies.
    float rewardsPercentage = 0;

    std::string Validate() const;
};

void from_json(const nlohmann::json& json, RewardParameters& out);

}  // namespace pv
