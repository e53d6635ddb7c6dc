/*
 * Runs a timed multiplier from one saved end date; the time left, the active state and both
 * progress values are worked out from it and the clock on each call. They go through ActiveUntil,
 * which holds the saved date to the cap from MaxDurationDate. AddTime saves the new end before it
 * raises OnTimeAdd, so the date is already stored when listeners run.
 */
#include "game/economy/BoosterModule.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/services/SDKManager.hpp"

namespace pv {

DateTime BoosterModule::Now() { return Engine::Current().Clock().Now(); }

float BoosterModule::Portion() const {
    if (std::isfinite(minutesToAdd) && minutesToAdd >= 0.0f) return minutesToAdd;
    if (!_reportedPortion) {
        _reportedPortion = true;
        Log::Error("[Booster] booster_minutes is " + std::to_string(minutesToAdd) +
                   "; an activation adds no time");
    }
    return 0.0f;
}

DateTime BoosterModule::ActiveUntil() const {
    // Read before the cap takes its own reading of the clock: with a portion of 0 the cap is that
    // later moment, so the default date still passes as within it.
    const DateTime now = Now();
    const DateTime saved = SaveModule::LoadGlobalValue<DateTime>(DateKey, now);
    const DateTime cap = MaxDurationDate();
    if (saved <= cap) return saved;
    if (!_reportedFarDate) {
        _reportedFarDate = true;
        Log::Error("[Booster] The saved end " + saved.ToIso() +
                   " lies beyond five portions from now; the booster runs until " + cap.ToIso() + " instead");
    }
    return cap;
}

// Negative once the end has passed; IsActive and the clamps in the progress methods rely on that
// being harmless.
TimeSpan BoosterModule::TimeLeft() const { return TimeSpan::FromSeconds(ActiveUntil().SecondsSince(Now())); }

bool BoosterModule::IsActive() const { return TimeLeft().TotalSeconds() > 0.0; }

float BoosterModule::CurrentMultiplier() const { return IsActive() ? ActiveMultiplier : 1.0f; }

float BoosterModule::MaxMinutes() const { return Portion() * MaxPortions; }

DateTime BoosterModule::MaxDurationDate() const {
    return Now().AddSeconds(static_cast<double>(MaxMinutes()) * 60.0);
}

float BoosterModule::Progress() const {
    const float max = MaxMinutes();
    // A portion of 0 would otherwise divide by zero below.
    if (max <= 0.0f) return 0.0f;
    return std::clamp(static_cast<float>(TimeLeft().TotalMinutes()) / max, 0.0f, 1.0f);
}

float BoosterModule::PossibleProgress() const {
    const float max = MaxMinutes();
    if (max <= 0.0f) return 0.0f;
    return std::clamp((Portion() + static_cast<float>(TimeLeft().TotalMinutes())) / max, 0.0f, 1.0f);
}

void BoosterModule::AddTime() {
    const DateTime now = Now();
    const DateTime until = ActiveUntil();
    // An end already in the past must not be extended, or the new portion would be partly used up.
    // With portions of 10 minutes and 45 left, the sum of 55 is cut to 50.
    const DateTime start = until > now ? until : now;
    const DateTime end = std::min(start.AddSeconds(static_cast<double>(Portion()) * 60.0), MaxDurationDate());
    SaveModule::SaveGlobalValue<DateTime>(DateKey, end);
    SDKManager::GlobalBoosterActivate();
    OnTimeAdd.Invoke();
}

}  // namespace pv
