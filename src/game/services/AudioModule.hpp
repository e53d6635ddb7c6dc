#pragma once

#include <string_view>

#include "engine/Component.hpp"
#include "engine/Subscription.hpp"
#include "game/core/IModule.hpp"
#include "game/services/AudioFile.hpp"
#include "game/services/ISoundEffects.hpp"

namespace pv {

// The game's music loop and its effects, with one switch for both that the save keeps. While the
// publisher shows a full-screen advert the switch is off, and it comes back as it was.
class AudioModule : public Component, public IModule, public IInitializableModule, public ISoundEffects {
public:
    static constexpr const char* EnabledKey = "audio_enabled";

    AudioFile music;
    AudioFile button;
    AudioFile purchaseButton;
    AudioFile eggTap;
    AudioFile eggCrack;
    AudioFile speedUp;
    AudioFile airship;
    AudioFile boosterActivation;
    AudioFile coinsReward;
    AudioFile insufficientCoins;
    AudioFile birdClaim;
    AudioFile topBirdTap;
    AudioFile mapOpen;
    AudioFile chest;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;

    // The effect fields by the cue names the world and the interface use ("speedUp").
    static constexpr const char* EffectNames[] = {
        "button",     "purchaseButton",    "eggTap",      "eggCrack",          "speedUp",
        "airship",    "boosterActivation", "coinsReward", "insufficientCoins", "birdClaim",
        "topBirdTap", "mapOpen",           "chest"};
    AudioFile* Effect(std::string_view cue);

    static bool IsEnabled();
    static void SetIsEnabled(bool enabled);

    void Initialize() override;
    void PlaySfx(const AudioFile& clip);
    // By cue name; an unknown cue is silent, after one line.
    void PlaySfx(std::string_view cue) override;
    void Toggle();
    void SetAudioSources();
    // Follows the publisher's pause-for-ad signal from now on.
    void SetAudioEvent();

    bool WasEnabledBeforeAd() const { return _wasEnabledBeforeAd; }

private:
    void OnAdPause(bool adStarts);
    float MusicPlayerVolume() const;

    bool _wasEnabledBeforeAd = false;
    Subscription _adSignal;
};

}  // namespace pv
