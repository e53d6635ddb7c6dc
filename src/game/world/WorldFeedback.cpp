/*
 * Passes sound cues and vibration requests to the class-wide modules and quietly does nothing
 * while a module is unset.
 */
#include "game/world/WorldFeedback.hpp"

#include "game/services/ISoundEffects.hpp"
#include "game/services/IVibrations.hpp"

namespace pv {

void WorldFeedback::PlaySfx(std::string_view cue) {
    if (_audioModule != nullptr) _audioModule->PlaySfx(cue);
}

void WorldFeedback::Vibrate() {
    if (_vibrationsModule != nullptr) _vibrationsModule->Vibrate();
}

}  // namespace pv
