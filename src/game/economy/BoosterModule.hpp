#pragma once

#include "engine/DateTime.hpp"
#include "engine/Event.hpp"
#include "engine/TimeSpan.hpp"
#include "game/core/IModule.hpp"
#include "game/economy/IGlobalBooster.hpp"

namespace pv {

// The global booster: triple coins at every reception desk and at the school until a saved moment on
// the device's local clock, so it runs down while the game is closed. Each rewarded advert adds one
// portion of minutes; the time left never exceeds five portions.
class BoosterModule : public IModule, public IGlobalBooster {
public:
    static constexpr const char* DateKey = "global_booster_date";
    static constexpr int MaxPortions = 5;
    static constexpr float ActiveMultiplier = 3.0f;

    // Remote variable "booster_minutes": minutes added per activation.
    static inline float minutesToAdd = 0.0f;

    Event<> OnTimeAdd;

    // When the booster ends; now when it never ran. A saved end further away than five portions (a
    // damaged save) is read as five portions from now, so it can never pay more than the rules allow.
    DateTime ActiveUntil() const;
    TimeSpan TimeLeft() const;
    bool IsActive() const;
    float CurrentMultiplier() const override;
    float MaxMinutes() const;
    DateTime MaxDurationDate() const;
    float Progress() const;
    float PossibleProgress() const;

    // One portion more, from now or from the running end, capped at five portions from now.
    void AddTime();

    Event<>& TimeAdded() override { return OnTimeAdd; }

private:
    // minutesToAdd, or 0 after one line when the balance gives a negative or non-finite value.
    float Portion() const;
    static DateTime Now();

    mutable bool _reportedPortion = false;
    mutable bool _reportedFarDate = false;
};

}  // namespace pv
