/*
 * Counts the time without a touch and reports the steps it reaches through SDKManager and the log.
 * A finger down puts the count back to 0. Each IncrementInactivityTime call counts as one second.
 */
#include "game/services/InactivityWatcher.hpp"

#include <string>

#include "engine/Log.hpp"
#include "game/services/SDKManager.hpp"

namespace pv {

InactivityWatcher::InactivityWatcher(Input& input)
    : _fingerDown(input.OnFingerDown.Subscribe([this](const Finger& finger) { RegisterActivity(finger); })) {}

void InactivityWatcher::IncrementInactivityTime() { SetInactivityTime(_inactivityTime + 1); }

void InactivityWatcher::RegisterActivity(const Finger&) { SetInactivityTime(0); }

void InactivityWatcher::SetInactivityTime(int value) {
    _inactivityTime = value;
    if (value == 0) {
        _lastInactivityStep = 0;
        return;
    }
    for (int step : _inactivitySteps) {
        // A jump from 0 to 400 reports the 60 and 300 steps, both with the value 400.
        if (value >= step && _lastInactivityStep < step) {
            _lastInactivityStep = step;
            SDKManager::PlayerInactive(value);
            Log::Info("No player activity for " + std::to_string(value) + " seconds");
        }
    }
}

}  // namespace pv
