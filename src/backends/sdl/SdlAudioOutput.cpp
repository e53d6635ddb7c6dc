/*
 * Plays effects and music through SDL_mixer, loading sounds by name on first use. Open tries the
 * device once; if that fails, effects are skipped and music calls only update the remembered
 * state. Music asked for before Open is kept by name and started when the device opens. Loaded
 * effects stay cached until the destructor, while one piece of music is held at a time.
 */
#include "backends/sdl/SdlAudioOutput.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/Log.hpp"

namespace pv {
namespace {

// Maps 0 to 1 onto the mixer's 0 to 128: 0.5 gives 64, and 1.7 is held at 128. NaN and infinities
// become silence, since lround has no useful result for them.
int MixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(std::string assetsFolder) : _assetsFolder(std::move(assetsFolder)) {}

bool SdlAudioOutput::Open() {
    // A second call repeats the first result, so a failed device is neither retried nor warned
    // about again.
    if (_opened) return _device;
    _opened = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[Audio] No sound (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("[Audio] No sound device (") + Mix_GetError() +
                     "); the game plays silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(Channels);
    _device = true;
    if (_musicWanted && !_musicName.empty()) {
        // Copied because PlayMusic takes a view and assigns _musicName itself.
        const std::string music = _musicName;
        _musicName.clear();
        PlayMusic(music, _musicVolume);
    }
    return true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!_device) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Chunks and music must be freed while the mixer is still open, so both go before
    // Mix_CloseAudio.
    _effects.clear();
    _music.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::PathOf(std::string_view sound) const {
    std::string base = _assetsFolder.empty() ? std::string(sound) : _assetsFolder + "/" + std::string(sound);
    const size_t slash = base.find_last_of('/');
    // Only the last path part is searched for a dot, so "v1.2/theme" still counts as having no
    // extension.
    const bool hasExtension = base.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
    if (hasExtension) return base;
    for (const char* ext : {".ogg", ".wav"})
        if (std::ifstream(base + ext).good()) return base + ext;
    // With neither file present, the .ogg name is returned so that the load fails and its warning
    // shows a path.
    return base + ".ogg";
}

Mix_Chunk* SdlAudioOutput::Effect(std::string_view sound) {
    std::string key(sound);
    auto it = _effects.find(key);
    if (it != _effects.end()) return it->second.get();
    const std::string path = PathOf(sound);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr)
        Log::Warning("[Audio] Sound '" + key + "' (" + path + ") cannot be played: " + Mix_GetError() +
                     "; it stays silent");
    // A failed load is stored as null too, so a missing sound is tried and warned about only once.
    return _effects.emplace(std::move(key), std::unique_ptr<Mix_Chunk, ChunkFree>(chunk)).first->second.get();
}

void SdlAudioOutput::PlayEffect(std::string_view sound, float volume) {
    if (!_enabled || !_device || sound.empty()) return;
    Mix_Chunk* chunk = Effect(sound);
    if (chunk == nullptr) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    // Every channel busy: the new sound is dropped rather than cutting an older one.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioOutput::PlayMusic(std::string_view sound, float volume) {
    // Kept even while disabled or without a device, so that Open can start the music at the latest
    // volume.
    _musicVolume = volume;
    if (!_enabled) return;
    _musicWanted = true;
    if (!_device) {
        _musicName = sound;  // played once a device opens
        return;
    }
    // The same piece is not loaded again, but it does start over from its beginning.
    if (_musicName != sound || !_music) {
        Mix_HaltMusic();
        _music.reset();
        _musicName = sound;
        // A piece that failed before leaves silence here, without a new load or warning.
        if (_badMusic.count(_musicName)) return;
        const std::string path = PathOf(sound);
        _music.reset(Mix_LoadMUS(path.c_str()));
        if (!_music) {
            _badMusic[_musicName] = true;
            Log::Warning("[Audio] Music '" + _musicName + "' (" + path +
                         ") cannot be played: " + Mix_GetError() + "; it stays silent");
            return;
        }
    }
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(_music.get(), -1);
}

// The loaded piece is kept, so playing it again needs no file access.
void SdlAudioOutput::StopMusic() {
    _musicWanted = false;
    if (_device) Mix_HaltMusic();
}

bool SdlAudioOutput::MusicPlaying() const {
    // Without a device this tells whether music is wanted, not whether any is heard.
    if (!_device) return _musicWanted;
    return _music && Mix_PlayingMusic() != 0;
}

void SdlAudioOutput::SetMusicVolume(float volume) {
    _musicVolume = volume;
    if (_device) Mix_VolumeMusic(MixVolume(volume));
}

void SdlAudioOutput::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (enabled) return;
    // Enabling again does not bring the music back; it takes a new PlayMusic call.
    _musicWanted = false;
    if (_device) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
}

int SdlAudioOutput::EffectsPlaying() const { return _device ? Mix_Playing(-1) : 0; }

}  // namespace pv
