#pragma once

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
};

}  // namespace pv
