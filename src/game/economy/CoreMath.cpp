/*
 * Builds a table of values per level by repeated multiplication, and blends two values by the
 * share of the maximum level reached.
 */
#include "game/economy/CoreMath.hpp"

#include <algorithm>

namespace pv {

std::vector<double> CoreMath::CalculateValuesRange(
    const std::map<int, MultiplicableBalanceParameters>& parameters, double baseValue, int maxLevel) {
    if (parameters.empty() || maxLevel < 1) return {};
    std::vector<double> values(static_cast<size_t>(maxLevel));
    values[0] = baseValue;
    float rate = parameters.begin()->second.growthRate;
    // Index i is level i + 1, so each pass fills level i + 2. With base 10 and records 1 (rate 2)
    // and 3 (multiplier 5, rate 3), levels 1 to 4 are 10, 20, 100, 300. A multiplier keyed 1 is
    // not applied, as the lookups start at level 2.
    for (int i = 0; i + 1 < maxLevel; ++i) {
        const size_t at = static_cast<size_t>(i);
        auto milestone = parameters.find(i + 2);
        if (milestone != parameters.end()) {
            values[at + 1] = values[at] * static_cast<double>(milestone->second.multiplier);
            rate = milestone->second.growthRate;
        } else {
            values[at + 1] = values[at] * static_cast<double>(rate);
        }
    }
    return values;
}

float CoreMath::Interpolate(float first, float second, int level, int maxLevel) {
    if (maxLevel < 1) return first;
    const float share = std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f);
    return first + (second - first) * share;
}

}  // namespace pv
