#pragma once

#include <map>
#include <vector>

#include "game/economy/MultiplicableBalanceParameters.hpp"

namespace pv {

// The level rules the upgradable elements share.
class CoreMath {
public:
    // One value per level (entry 0 = level 1 = baseValue). A record keyed L is a milestone: at level L
    // the value is multiplied by its multiplier, and from L + 1 it grows by its growthRate. Before the
    // first milestone the value grows by the growthRate of the lowest-keyed record.
    // Empty when there is no record or maxLevel < 1.
    static std::vector<double> CalculateValuesRange(
        const std::map<int, MultiplicableBalanceParameters>& parameters, double baseValue, int maxLevel);

    // first + (second - first) * clamp(level / maxLevel, 0, 1), in single precision; `first` when
    // maxLevel < 1.
    static float Interpolate(float first, float second, int level, int maxLevel);
};

}  // namespace pv
