#pragma once

namespace pv {

// The window registry as the world sees it. The interface module provides it; until it does, the
// world's objects hold a null registry, which counts as "no window open".
class IWindows {
public:
    virtual ~IWindows() = default;

    // At least one pop-up window is on the stack (in front or behind another).
    virtual bool IsAnyScreenOpened() const = 0;
    // Opens the airship's reward window (the registry's AirshipWindow).
    virtual void OpenAirshipWindow() = 0;
};

}  // namespace pv
