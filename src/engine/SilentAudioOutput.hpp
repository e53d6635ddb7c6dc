#pragma once

#include <cstdint>
#include <string>

#include "engine/AudioOutput.hpp"

namespace pv {

// No sound, but the bookkeeping of a real output: what would play, and whether the music runs.
class SilentAudioOutput : public AudioOutput {
public:
    void PlayEffect(std::string_view sound, float volume) override;
    void PlayMusic(std::string_view sound, float volume) override;
    void StopMusic() override { _musicPlaying = false; }
    bool MusicPlaying() const override { return _musicPlaying; }
    void SetMusicVolume(float volume) override { _musicVolume = volume; }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return _enabled; }

    // Effects that would have been heard, and the last of them.
    std::int64_t EffectsPlayed() const { return _effectsPlayed; }
    const std::string& LastEffect() const { return _lastEffect; }
    const std::string& Music() const { return _music; }
    float MusicVolume() const { return _musicVolume; }

private:
    std::string _lastEffect;
    std::string _music;
    std::int64_t _effectsPlayed = 0;
    float _musicVolume = 1.0f;
    bool _musicPlaying = false;
    bool _enabled = true;
};

}  // namespace pv
