/*
 * Keeps the vibration switch in the global save, on by default, and reads it again at each
 * request, so a change counts from the next pulse.
 */
#include "game/services/VibrationsModule.hpp"

#include "engine/Haptics.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {

bool VibrationsModule::IsEnabled() const { return SaveModule::LoadGlobalValue<bool>(EnabledKey, true); }

void VibrationsModule::SetIsEnabled(bool enabled) {
    SaveModule::SaveGlobalValue<bool>(EnabledKey, enabled);
    // Comes after the save, so a listener that calls IsEnabled gets the new value.
    OnEnabledChange.Invoke();
}

void VibrationsModule::Vibrate() {
    if (!IsEnabled()) return;
    ++_pulses;
    Haptics::Current().Pulse();
}

}  // namespace pv
