#pragma once

#include <functional>
#include <string>

#include "engine/Event.hpp"

namespace pv {

// Rewarded videos of the publisher SDK, as the local stand-in plays them (see LocalAdverts).
class MVXRewardedAds {
public:
    // A rewarded video can be shown now.
    static bool IsReady();
    // Plays the video of `placement`; `result` is called once when it ends: true when the reward was
    // earned. Not ready: false at once.
    static void Show(const std::string& placement, std::function<void(bool)> result);
    // Raised with the new readiness when it changes (the local SDK's follows its advert mode).
    static Event<bool>& ReadyEvent();
};

}  // namespace pv
