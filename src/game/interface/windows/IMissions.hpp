#pragma once

#include <string>

#include "engine/Event.hpp"

namespace pv {

// What the missions window shows of the mission sequence and the two things it does to it. The
// missions live above the interface, so the window reaches them through this.
class IMissions {
public:
    virtual ~IMissions() = default;

    // A mission has been started and not yet claimed.
    virtual bool MissionStarted() const = 0;
    // No mission of the sequence can be reached any more (never while one is started).
    virtual bool CompletedAllMissions() const = 0;
    // The current mission; meaningless once all are completed.
    virtual bool CurrentCompleted() const = 0;
    virtual std::string CurrentDescription() const = 0;
    virtual int CurrentProgress() const = 0;
    virtual int CurrentGoal() const = 0;
    virtual float CurrentProgressFraction() const = 0;

    virtual void StartMission() = 0;
    // Moves on to the next mission that can be reached; pays nothing.
    virtual void ClaimReward() = 0;
    // Raised after a start and after a claim.
    virtual Event<>& StateChanged() = 0;
};

}  // namespace pv
