/*
 * Keeps the books of an audio output without playing: while disabled, effects go uncounted and
 * music is noted by name and volume but not marked playing.
 */
#include "engine/SilentAudioOutput.hpp"

namespace pv {

void SilentAudioOutput::PlayEffect(std::string_view sound, float /*volume*/) {
    if (!_enabled) return;
    ++_effectsPlayed;
    _lastEffect = sound;
}

void SilentAudioOutput::PlayMusic(std::string_view sound, float volume) {
    _music = sound;
    _musicVolume = volume;
    _musicPlaying = _enabled;
}

void SilentAudioOutput::SetEnabled(bool enabled) {
    _enabled = enabled;
    // Enabling again does not resume the music; that takes another PlayMusic.
    if (!enabled) _musicPlaying = false;
}

}  // namespace pv
