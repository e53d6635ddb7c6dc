/*
 * Loads one profit milestone from JSON and checks its rates, the base struct's part first.
 */
#include "game/economy/MultiplicableBalanceParameters.hpp"

#include "game/economy/BalanceJson.hpp"

namespace pv {

std::string MultiplicableBalanceParameters::Validate() const {
    std::string problem = BalanceParameters::Validate();
    if (!problem.empty()) return problem;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(growthRate >= 0)) return "growthRate is negative";
    if (!(multiplier >= 0)) return "multiplier is negative";
    return {};
}

// Built through its constructor, whose parameters are named like the fields; a missing one is 0.
void from_json(const nlohmann::json& json, MultiplicableBalanceParameters& out) {
    float growthRate = 0, upgradesGrowthRate = 0, multiplier = 0;
    BalanceJson::ReadNumber(json, "growthRate", growthRate);
    BalanceJson::ReadNumber(json, "upgradesGrowthRate", upgradesGrowthRate);
    BalanceJson::ReadNumber(json, "multiplier", multiplier);
    // All three arguments are floats, so a swapped order would still compile; keep growthRate,
    // upgradesGrowthRate, multiplier.
    out = MultiplicableBalanceParameters(growthRate, upgradesGrowthRate, multiplier);
}

}  // namespace pv
