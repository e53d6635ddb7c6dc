#pragma once

namespace pv {

// A haptic pulse for a confirmed tap; the vibrations module provides it.
class IVibrations {
public:
    virtual ~IVibrations() = default;
    virtual void Vibrate() = 0;
};

}  // namespace pv
