/*
 * Loads the coin rewards by rank from JSON and checks that neither the fixed rewards nor the
 * percentage is negative.
 */
#include "game/economy/RewardParameters.hpp"

#include "game/economy/BalanceJson.hpp"
#include "game/economy/BalanceValidation.hpp"

namespace pv {

std::string RewardParameters::Validate() const {
    return BalanceValidation::First({BalanceValidation::NoNegativeEntry(explicitRewards, "explicitRewards"),
                                     BalanceValidation::NotNegative(rewardsPercentage, "rewardsPercentage")});
}

void from_json(const nlohmann::json& json, RewardParameters& out) {
    // Built separately so that out never holds a mix of old and new values if reading throws.
    RewardParameters record;
    BalanceJson::ReadNumberList(json, "explicitRewards", record.explicitRewards);
    BalanceJson::ReadNumber(json, "rewardsPercentage", record.rewardsPercentage);
    out = std::move(record);
}

}  // namespace pv
