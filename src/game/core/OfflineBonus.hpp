#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/DateTime.hpp"
#include "engine/Event.hpp"

namespace pv {

class IRankThresholds;

// Earnings a location makes while the player is away: they grow linearly with the hours away, up to a
// share of the location's current rank threshold reached after `_maxHours`. Only the leaving date of
// each location is kept; claiming does not reset it, so nothing is lost while no window offers it.
class OfflineBonus {
public:
    static constexpr const char* LastVisitedKey = "location_last_visited";
    // The tutorial step after which the reward is offered (its saved completion flag).
    static constexpr const char* GateStep = "reception_upgrade";

    // Remote variables.
    static inline float _maxRewardPercentage = 0.0f;
    static inline float _maxHours = 0.0f;
    static inline float _minSeconds = 0.0f;

    // Filled by the registry.
    static inline IRankThresholds* _experienceModule = nullptr;
    // The short number format of the economy, for the log lines; plain digits until it is set.
    static inline std::string (*_formatAmount)(double) = nullptr;

    Event<> OnRewardAvailable;

    // The moment the player last left the current location; the latest date when never left.
    DateTime LastVisited() const;
    void SetLastVisited(DateTime when);
    void SaveLocationDate();

    // The gate step is done and the player was away from this location longer than `_minSeconds`.
    bool CanClaim() const;
    double GetMaxReward(int index) const;
    // What location `locationIndex` has earned while away; 0 for a location never left or a clock set
    // back. The map's tiles show it for the other locations.
    double CalculateReward(int locationIndex) const;
    double CalculateReward() const;
    // Offers the current location's reward (OnRewardAvailable) when it can be claimed and is at least 1.
    void CheckReward();

    // Replaces the reward of every location (views under test).
    void SetRewardSource(std::function<double(int)> source) { _rewardSource = std::move(source); }

    // The balance values made safe: a negative or non-finite value reads as 0, after one line each.
    static float MaxRewardPercentage();
    static float MaxHours();
    static float MinSeconds();
    static void ResetForTests();

private:
    static std::string Format(double amount);
    std::function<double(int)> _rewardSource;
};

}  // namespace pv
