#pragma once

#include <cstdint>

#include "engine/Lifetime.hpp"

namespace pv {

// A short haptic pulse. A phone backend installs one that vibrates; the default (desktop, headless)
// has no motor: it counts the pulses and says so once in the log.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Pulse() = 0;

    static Haptics& Current();
    // Must stay alive while installed; nullptr goes back to the counting no-op.
    static void Install(Haptics* haptics);
    // Pulses the no-op has been asked for.
    static std::int64_t UnfeltPulses();

    LifetimeRef Life() const { return _life.Ref(); }

private:
    Lifetime _life;
};

}  // namespace pv
