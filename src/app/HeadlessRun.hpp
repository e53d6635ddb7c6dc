#pragma once

#include <optional>

#include "app/AppHost.hpp"
#include "app/InputScript.hpp"

namespace pv {

// A casual player's day: a short session, then the phone put away while the device clock runs on.
struct CasualSessions {
    static constexpr double SessionSeconds = 5 * 60;
    static constexpr double PeriodSeconds = 3 * 3600;  // from the start of one session to the next
    // Seconds of play in a day of `hours` hours on the device's clock: every session that starts in it.
    static double PlaySeconds(double hours);
};

// The headless frame loop: as fast as the machine allows, with the simulator's recording and the casual
// player's sessions when the options ask for them. Returns the exit code.
int RunHeadless(const Options& options, const AppHost::Platform& platform, std::optional<InputScript> script);

}  // namespace pv
