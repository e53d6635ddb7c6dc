#pragma once

#include <string>

#include "engine/AudioOutput.hpp"

namespace pv {

// Sound through the page's Web Audio: effects decoded once and played over each other, one looping
// music. The browser holds sound back until the player first touches the page; the page starts the
// music asked for meanwhile then. This side keeps the state the game reads.
class WebAudioOutput : public AudioOutput {
public:
    void PlayEffect(std::string_view sound, float volume) override;
    void PlayMusic(std::string_view sound, float volume) override;
    void StopMusic() override;
    bool MusicPlaying() const override { return _musicPlaying; }
    void SetMusicVolume(float volume) override;
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return _enabled; }

private:
    bool _enabled = true;
    bool _musicPlaying = false;
};

}  // namespace pv
