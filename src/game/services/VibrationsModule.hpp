#pragma once

#include "engine/Event.hpp"
#include "game/core/IModule.hpp"
#include "game/services/IVibrations.hpp"

namespace pv {

// The player's vibration switch, and the haptic pulse asked for at every confirmed tap. The pulse goes
// to the device's haptics; a desktop has none, so there it is a logged no-op.
class VibrationsModule : public IModule, public IVibrations {
public:
    static constexpr const char* EnabledKey = "vibrations_enabled";

    Event<> OnEnabledChange;

    bool IsEnabled() const;
    // Stores the switch, then OnEnabledChange.
    void SetIsEnabled(bool enabled);

    void Vibrate() override;

    // Pulses asked for while the switch was on, in this run.
    int Pulses() const { return _pulses; }

private:
    int _pulses = 0;
};

}  // namespace pv
