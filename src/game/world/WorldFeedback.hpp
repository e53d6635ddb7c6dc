#pragma once

#include <string_view>

namespace pv {

class ISoundEffects;
class IVibrations;

// Where the world's taps get their sound and vibration. Both references are class-wide and filled by
// the registry once the audio and vibrations modules exist; while one is empty its effect is skipped.
class WorldFeedback {
public:
    static inline ISoundEffects* _audioModule = nullptr;
    static inline IVibrations* _vibrationsModule = nullptr;

    static constexpr std::string_view SpeedUp = "speedUp";
    static constexpr std::string_view BoosterActivation = "boosterActivation";

    static void PlaySfx(std::string_view cue);
    static void Vibrate();
};

}  // namespace pv
