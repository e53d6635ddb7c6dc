#pragma once

#include <functional>
#include <utility>

#include "engine/DateTime.hpp"

namespace pv {

// Earnings a location makes while the player is away. Only the leaving date is kept so far; the
// reward itself (worked out from the rank threshold) arrives with the offline-earnings window.
class OfflineBonus {
public:
    // The moment the player last left the current location; the latest date when never left.
    DateTime LastVisited() const;
    void SetLastVisited(DateTime when);
    void SaveLocationDate();

    // Seam: offers the reward for the time away once the reward window exists; today it only
    // records nothing and offers nothing.
    void CheckReward() {}

    // Seam: what location `locationIndex` has earned while the player was away (the map's tiles show
    // it). Until the reward is worked out here it comes from the source set, and is 0 without one.
    double CalculateReward(int locationIndex) const {
        return _rewardSource ? _rewardSource(locationIndex) : 0.0;
    }
    void SetRewardSource(std::function<double(int)> source) { _rewardSource = std::move(source); }

private:
    std::function<double(int)> _rewardSource;
};

}  // namespace pv
