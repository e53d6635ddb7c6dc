/*
 * Plays the music loop and the cue effects through AudioOutput, governed by one switch kept in the
 * global save values. Toggle and the advert signal both write the switch first and then call
 * SetAudioSources, which brings the output in line with it. Effects check the switch themselves on
 * each call. Adverts have no influence here until SetAudioEvent has been called.
 */
#include "game/services/AudioModule.hpp"

#include <set>
#include <string>

#include "engine/AudioOutput.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/sdk/LocalSdk.hpp"

namespace pv {

AudioFile* AudioModule::Effect(std::string_view cue) {
    // Same order as EffectNames, since the index of the matching name picks the field; a new cue
    // goes into both at the same position.
    AudioFile* fields[] = {&button,     &purchaseButton,    &eggTap,      &eggCrack,          &speedUp,
                           &airship,    &boosterActivation, &coinsReward, &insufficientCoins, &birdClaim,
                           &topBirdTap, &mapOpen,           &chest};
    for (std::size_t i = 0; i < std::size(EffectNames); ++i)
        if (cue == EffectNames[i]) return fields[i];
    return nullptr;
}

bool AudioModule::IsEnabled() { return SaveModule::LoadGlobalValue<bool>(EnabledKey, true); }

void AudioModule::SetIsEnabled(bool enabled) { SaveModule::SaveGlobalValue<bool>(EnabledKey, enabled); }

float AudioModule::MusicPlayerVolume() const { return musicVolume * music.volumeMultiplier; }

void AudioModule::Initialize() {
    AudioOutput& output = AudioOutput::Current();
    output.SetEnabled(IsEnabled());
    if (IsEnabled() && !music.clip.empty()) output.PlayMusic(music.clip, MusicPlayerVolume());
}

void AudioModule::PlaySfx(const AudioFile& clip) {
    if (clip.clip.empty() || !IsEnabled()) return;
    // The effects player already plays at sfxVolume; each effect is scaled once more on top of it.
    AudioOutput::Current().PlayEffect(clip.clip, clip.volumeMultiplier * sfxVolume * sfxVolume);
}

void AudioModule::PlaySfx(std::string_view cue) {
    if (const AudioFile* clip = Effect(cue)) {
        PlaySfx(*clip);
        return;
    }
    // Static, so an unknown cue is reported once per run, whichever module instance plays it.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(cue)).second)
        Log::Warning("[Audio] No effect is configured for the cue \"" + std::string(cue) +
                     "\"; it stays silent");
}

void AudioModule::Toggle() {
    SetIsEnabled(!IsEnabled());
    SetAudioSources();
}

void AudioModule::SetAudioSources() {
    AudioOutput& output = AudioOutput::Current();
    const bool enabled = IsEnabled();
    output.SetEnabled(enabled);
    if (enabled && !output.MusicPlaying() && !music.clip.empty())
        output.PlayMusic(music.clip, MusicPlayerVolume());
}

void AudioModule::SetAudioEvent() {
    _adSignal = MVXCore::PauseGameMusicEvent().Subscribe([this](bool adStarts) { OnAdPause(adStarts); });
}

void AudioModule::OnAdPause(bool adStarts) {
    if (adStarts) {
        // Read before the switch goes off, because SetIsEnabled overwrites the saved value that
        // the end of the advert has to bring back.
        _wasEnabledBeforeAd = IsEnabled();
        SetIsEnabled(false);
    } else {
        SetIsEnabled(_wasEnabledBeforeAd);
    }
    SetAudioSources();
}

}  // namespace pv
