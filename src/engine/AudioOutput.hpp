#pragma once

#include <string_view>

#include "engine/Lifetime.hpp"

namespace pv {

// Where the game's sounds go, by name: "sounds/click" is assets/sounds/click.ogg (or .wav) for the
// desktop backend. A backend installs one; until then, and in headless runs, a silent output keeps
// the same state (music playing or not, on or off) so the game behaves the same without sound.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Plays the sound once over whatever is playing. `volume` 0..1. A sound that cannot be loaded
    // stays silent (the output logs it once).
    virtual void PlayEffect(std::string_view sound, float volume) = 0;
    // Starts the music from its beginning, looping, in place of any music.
    virtual void PlayMusic(std::string_view sound, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual bool MusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // Off stops everything that plays and ignores new sounds until it is on again; on does not
    // restart the music by itself.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;

    // The installed output, or the silent one.
    static AudioOutput& Current();
    // The output must stay alive while installed; one that dies is dropped by itself. nullptr goes
    // back to the silent output.
    static void Install(AudioOutput* output);

    LifetimeRef Life() const { return _life.Ref(); }

private:
    Lifetime _life;
};

}  // namespace pv
