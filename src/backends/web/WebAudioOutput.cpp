/*
 * Turns each sound request into one pv_js_audio call tagged with an op code, and keeps two flags
 * so the game can read the state without asking the page.
 */
#include "backends/web/WebAudioOutput.hpp"

#include "backends/web/WebBridge.hpp"

namespace pv {
namespace {

// The values must match the op numbers listed at pv_js_audio.
enum Op { Effect = 0, Music = 1, Stop = 2, Volume = 3, OnOff = 4 };

void Send(Op op, std::string_view name, float volume) {
    pv_js_audio(op, name.data(), static_cast<std::uint32_t>(name.size()), volume);
}

}  // namespace

void WebAudioOutput::PlayEffect(std::string_view sound, float volume) {
    if (_enabled) Send(Effect, sound, volume);
}

void WebAudioOutput::PlayMusic(std::string_view sound, float volume) {
    if (!_enabled) return;
    _musicPlaying = true;
    Send(Music, sound, volume);
}

void WebAudioOutput::StopMusic() {
    _musicPlaying = false;
    Send(Stop, {}, 0.0f);
}

void WebAudioOutput::SetMusicVolume(float volume) { Send(Volume, {}, volume); }

void WebAudioOutput::SetEnabled(bool enabled) {
    _enabled = enabled;
    // Enabling again does not bring this flag back; only PlayMusic sets it.
    if (!enabled) _musicPlaying = false;
    Send(OnOff, {}, enabled ? 1.0f : 0.0f);
}

}  // namespace pv
