#pragma once

#include "engine/Task.hpp"
#include "game/services/AnalyticsModuleSettings.hpp"

namespace pv {

// One analytics service behind the analytics module. This game ships none.
class IAnalyticsAdapter {
public:
    virtual ~IAnalyticsAdapter() = default;
    virtual Task Initialize(AnalyticsModuleSettings settings) = 0;
    virtual void ApplyUserConsent(bool userConsent) = 0;
};

}  // namespace pv
