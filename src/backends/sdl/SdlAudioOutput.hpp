#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/AudioOutput.hpp"

namespace pv {

// Sound through SDL_mixer: effects on a pool of channels so they overlap, and one looping music
// player. A sound "sounds/click" is assets/sounds/click.ogg, else .wav (a name with its extension is
// taken as it is). Without a sound device it stays silent and says so once; a sound that cannot load
// is silent and logged once.
class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int Channels = 16;

    // Silent until Open: opening a sound device can take a tenth of a second, which the first frame
    // should not wait for.
    explicit SdlAudioOutput(std::string assetsFolder);
    // Opens the device (once) and starts the music asked for meanwhile; false without a device.
    bool Open();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void PlayEffect(std::string_view sound, float volume) override;
    void PlayMusic(std::string_view sound, float volume) override;
    void StopMusic() override;
    bool MusicPlaying() const override;
    void SetMusicVolume(float volume) override;
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return _enabled; }

    // A device opened (possibly SDL's dummy one).
    bool HasDevice() const { return _device; }
    // Effects sounding right now.
    int EffectsPlaying() const;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct MusicFree {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };

    std::string PathOf(std::string_view sound) const;
    Mix_Chunk* Effect(std::string_view sound);

    std::string _assetsFolder;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> _effects;  // null: cannot load
    std::unique_ptr<Mix_Music, MusicFree> _music;
    std::string _musicName;
    std::unordered_map<std::string, bool> _badMusic;
    float _musicVolume = 1.0f;
    bool _device = false;
    bool _opened = false;
    bool _enabled = true;
    bool _musicWanted = false;  // the state without a device
};

}  // namespace pv
